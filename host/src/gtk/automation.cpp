/*
 * Lets a WebDriver automation session drive the existing web view. enable_automation allows
 * automation on the context. For each started session it sets the application info and answers the
 * session's request for a view with that same view.
 */
#include "automation.hpp"

#include <string>

#include "../identity.hpp"

namespace obrivo::gtk {

namespace {

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer user_data) {
  g_debug("automation session takes the window");
  // No new view is created; every request gets the window's one view.
  return WEBKIT_WEB_VIEW(user_data);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer user_data) {
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  const std::string name(kProductName);
  webkit_application_info_set_name(info, name.c_str());
  webkit_application_info_set_version(info, kVersionMajor, kVersionMinor, kVersionPatch);
  webkit_automation_session_set_application_info(session, info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), user_data);
}

}  // namespace

void enable_automation(WebKitWebContext* context, WebKitWebView* view, SignalHandlers& handlers) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  handlers.connect(context, "automation-started", G_CALLBACK(on_automation_started), view);
}

}  // namespace obrivo::gtk
