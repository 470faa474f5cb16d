/*
 * Answers requests on the application's custom scheme from the in-memory resource table. Each
 * request's path goes to answer_request, and the answer's body becomes the reply's stream. Only a
 * 200 sets a content type, and other statuses are logged. Every reply carries its status with a
 * reason phrase.
 */
#include "scheme.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "../identity.hpp"
#include "../resources.hpp"

namespace obrivo::gtk {

namespace {

void free_body(gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }

void handle_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* table = static_cast<const ResourceTable*>(user_data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  std::string path = request_path_of(uri ? uri : "");
  Response response = answer_request(*table, path, [](std::string_view miss) {
    // A missed path is logged at most 256 bytes long, and %.*s prints the string_view without
    // needing a terminating null.
    g_debug("resource miss: %.*s", static_cast<int>(std::min<std::size_t>(miss.size(), 256)), miss.data());
  });

  // The vector moves to the heap so its data outlives this function; free_body deletes it when the
  // last GBytes reference is dropped.
  auto* body = new std::vector<std::uint8_t>(std::move(response.body));
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(body->data(), body->size(), free_body, body);
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) reply =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (response.status == 200) {
    std::string type(response.content_type);
    webkit_uri_scheme_response_set_content_type(reply, type.c_str());
    soup_message_headers_append(headers, "Content-Type", type.c_str());
  } else {
    g_debug("answering %d for %s", response.status, path.size() > 256 ? "a long path" : path.c_str());
  }
  const std::string reason(reason_phrase(response.status));
  webkit_uri_scheme_response_set_status(reply, static_cast<guint>(response.status), reason.c_str());
  webkit_uri_scheme_response_set_http_headers(reply, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, reply);
}

}  // namespace

void register_resource_scheme(WebKitWebContext* context, const ResourceTable* table) {
  const std::string scheme(kScheme);
  // The table pointer is kept as user data with no destroy function, so the table must outlive the
  // context.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), handle_request, const_cast<ResourceTable*>(table),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace obrivo::gtk
