#include "bridge.hpp"

#include <string_view>

#include "../page_origin.hpp"
#include "opener.hpp"

namespace obrivo::gtk {

namespace {

class GtkShell final : public Shell {
 public:
  explicit GtkShell(const BridgeState& state) : state_(state) {}

  std::string window_title() override {
    const char* title = gtk_window_get_title(state_.window);
    return title ? title : "";
  }
  std::pair<int, int> inner_size() override {
    GtkWidget* view = GTK_WIDGET(state_.view);
    return {gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view)};
  }
  Result<> open_url(const std::string& url) override { return open_with_system(url); }
  Result<> reveal_item(const std::string& path) override { return reveal_in_file_manager(path); }

 private:
  const BridgeState& state_;
};

std::string reply_text(WebKitWebView* view, JSCValue* value, const BridgeState& state) {
  // Only the relay script posts here, and only on the page's own documents;
  // the address shown is checked too, should a message arrive as it changes.
  const char* uri = webkit_web_view_get_uri(view);
  if (!uri || origin_of(uri) != state.origin)
    return Reply::error("commands are only taken from the page " + state.origin).to_json();
  if (!jsc_value_is_string(value)) return Reply::error("malformed message: expected a JSON text").to_json();
  g_autofree char* s = jsc_value_to_string(value);
  std::string text = s ? s : "";
  GtkShell shell(state);
  Reply result = handle_message(text, *state.allow, shell, state.app);
  if (!result.ok) g_debug("command refused: %.200s", result.payload.c_str());
  return result.to_json();
}

// Every message gets an answer, an error included.
gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer user_data) {
  auto* state = static_cast<BridgeState*>(user_data);
  std::string text = reply_text(state->view, value, *state);
  g_autoptr(JSCValue) answer = jsc_value_new_string(jsc_value_get_context(value), text.c_str());
  webkit_script_message_reply_return_value(reply, answer);
  return TRUE;
}

// Adds a document-start script for the top frame's documents of the page's
// origin only, in the given script world (the page's own when empty).
void add_page_script(WebKitUserContentManager* manager, const std::string& source, const std::string& origin,
                     std::string_view world) {
  // The pattern has no port; the scripts check the whole origin themselves.
  std::string host_pattern = origin;
  if (auto colon = host_pattern.find(':', host_pattern.find("://") + 3); colon != std::string::npos)
    host_pattern.erase(colon);
  std::string pattern = host_pattern + "/*";
  const char* allow[] = {pattern.c_str(), nullptr};
  const std::string world_name(world);
  g_autoptr(WebKitUserScript) script =
      !world.empty() ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world_name.c_str(),
                                                        allow, nullptr)
                     : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(manager, script);
}

}  // namespace

void install_bridge(WebKitUserContentManager* manager, BridgeState* state, const PageSettings& page,
                    SignalHandlers& handlers) {
  const std::string handler(kBridgeHandler);
  const std::string world(kBridgeWorld);
  handlers.connect(manager, ("script-message-with-reply-received::" + handler).c_str(), G_CALLBACK(on_message), state);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, handler.c_str(), world.c_str());
  for (const PageScript& script : document_start_scripts(page, WebEngine::WebKit))
    add_page_script(manager, script.source, page.origin, script.world);
}

}  // namespace obrivo::gtk
