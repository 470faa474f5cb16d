#include "bridge.hpp"

#include "../page_scripts.hpp"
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
  std::optional<std::string> open_url(const std::string& url) override { return open_with_system(url); }
  std::optional<std::string> reveal_item(const std::string& path) override { return reveal_in_file_manager(path); }

 private:
  const BridgeState& state_;
};

// The message as text: the bridge script sends a JSON string; anything else a
// page may post is read as JSON too, and gets a proper error when malformed.
std::string message_text(JSCValue* value) {
  if (jsc_value_is_string(value)) {
    char* s = jsc_value_to_string(value);
    std::string text = s ? s : "";
    g_free(s);
    return text;
  }
  char* s = jsc_value_to_json(value, 0);
  std::string text = s ? s : "null";
  g_free(s);
  return text;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer user_data) {
  auto* state = static_cast<BridgeState*>(user_data);
  GtkShell shell(*state);
  Reply result = handle_message(message_text(value), *state->allow, shell, state->app);
  if (!result.ok) g_debug("command refused: %s", result.payload.c_str());
  std::string text = result.to_json();
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), text.c_str());
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

void add_script(WebKitUserContentManager* manager, const std::string& source) {
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

}  // namespace

void install_bridge(WebKitUserContentManager* manager, BridgeState* state, bool opener,
                    const std::optional<std::string>& admin_password) {
  const std::string handler(kBridgeHandler);
  g_signal_connect(manager, ("script-message-with-reply-received::" + handler).c_str(), G_CALLBACK(on_message), state);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, handler.c_str(), nullptr);
  add_script(manager, bridge_script(admin_password));
  if (opener) add_script(manager, link_click_script());
}

}  // namespace obrivo::gtk
