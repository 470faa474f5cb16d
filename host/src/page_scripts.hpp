// The scripts the host adds to every page of the window at document start.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obrivo {

// The name of the script message handler the bridge posts to. It lives in a
// script world of its own, which only the relay script below runs in: frames
// and pages of other origins never see it.
inline constexpr std::string_view kBridgeHandler = "obrivo";
inline constexpr std::string_view kBridgeWorld = "obrivo-bridge";

// The handler and world of the theme watch below.
inline constexpr std::string_view kThemeHandler = "obrivoTheme";
inline constexpr std::string_view kThemeWorld = "obrivo-theme";

// The document events that carry a request ("<id>\n<message>") from the page
// to the relay and its reply ("<id>\n<reply>") back.
inline constexpr std::string_view kRequestEvent = "obrivo:request";
inline constexpr std::string_view kReplyEvent = "obrivo:reply";

// The document event the host dispatches as the window closes. From then on
// the page's local storage takes no more changes (see storage_guard_script).
inline constexpr std::string_view kClosingEvent = "obrivo:closing";

// Before that, the host asks the page to finish every change it has already
// shown (see page_settle_script): the request, which the page takes by
// cancelling it, and the page's answer.
inline constexpr std::string_view kSettleEvent = "obrivo:settle";
inline constexpr std::string_view kSettledEvent = "obrivo:settled";
// WebView2: the handler name the answer is posted to.
inline constexpr std::string_view kCloseHandler = "obrivoClose";

// For the page's own world: defines window.__OBRIVO__.invoke(command, args =
// {}) -> Promise, window.__OBRIVO__.adminPassword when a password is given
// (deletable: the page takes it once and removes it), and
// window.__OBRIVO__.lastCloseUnconfirmed = true when the last close ended
// before its changes were known to be stored (see close_wait.hpp); only on a
// document of the page's origin.
std::string bridge_script(const std::optional<std::string>& admin_password, std::string_view origin,
                          bool last_close_unconfirmed = false);

// How the host's scripts reach the host. WebKitGTK: script message handlers,
// each in a script world of its own. WebView2, which has no isolated worlds:
// chrome.webview.postMessage with "<handler>\n<text>", and for the bridge
// "<handler>\n<id>\n<message>", answered by a web message "<id>\n<reply>".
enum class WebEngine { WebKit, WebView2 };

// For the bridge's world: hands the page's requests to the message handler and
// its replies back; only on a document of the page's origin.
std::string relay_script(std::string_view origin, WebEngine engine = WebEngine::WebKit);

// A message the WebView2 scripts posted: the handler's name and its text.
struct PostedMessage {
  std::string_view handler;
  std::string_view text;
};
std::optional<PostedMessage> parse_posted_message(std::string_view message);

// The bridge's text over WebView2 (the bridge handler's PostedMessage text):
// "<id>\n<message>", answered by framed_reply "<id>\n<reply>". The id is the
// relay's own and never empty; the message may hold line breaks.
struct FramedRequest {
  std::string_view id;
  std::string_view message;
};
std::optional<FramedRequest> parse_framed_request(std::string_view text);
std::string framed_reply(std::string_view id, std::string_view reply);

// For the theme watch's world: reports the page's stored theme choice (under
// key in local storage; "-" when none) and the theme shown (the class "dark"
// on the root element) to the theme handler as "<stored> <shown>", once the
// page's script has run and whenever the root element's class changes; only
// on a document of the page's origin.
std::string theme_watch_script(std::string_view origin, std::string_view key, WebEngine engine = WebEngine::WebKit);

// For the page's own world: once the closing event has come, every change to
// local storage (setItem, removeItem, clear) throws an "InvalidStateError"
// instead of being made. A change the page saw succeed was made before the
// close began, so the close waits for it to be stored; none is made after.
// Only on a document of the page's origin.
std::string storage_guard_script(std::string_view origin);

// Run by the host as the window closes: dispatches the settle request and
// reports once the page has answered it, or at once when no page takes it (a
// page still loading has shown nothing). WebKitGTK: the body of an async
// function that resolves then. WebView2: a script that posts
// "<kCloseHandler>\nsettled" then. The host bounds the wait.
std::string page_settle_script(WebEngine engine);

// Hands clicks on links meant for a new window (target "_blank", or Ctrl or
// Shift held) with a web, mail or telephone address to the opener.
std::string link_click_script();

// The environment variable whose value is handed to the page as the initial
// administrator password, and its reading: unset or empty is none.
inline constexpr const char* kAdminPasswordVariable = "OBRIVO_ADMIN_PASSWORD";
std::optional<std::string> admin_password_from(const char* value);
// The reading of this process's environment.
std::optional<std::string> admin_password_setting();

// What the page's scripts are made from.
struct PageSettings {
  std::string origin;                         // the only origin the scripts act on
  std::optional<std::string> admin_password;  // see bridge_script
  bool last_close_unconfirmed = false;        // see bridge_script
};

// One script added to every document of the window at its start, in the
// script world named (empty: the page's own world). WebView2 has no worlds:
// every world is empty there.
struct PageScript {
  std::string source;
  std::string_view world;
};

// Every script the host adds at document start, in the order they are added:
// the relay, the bridge, the theme watch, the link handler and the storage
// guard. A backend adds each as it is and registers the handlers the scripts
// post to (kBridgeHandler in kBridgeWorld, kThemeHandler in kThemeWorld).
std::vector<PageScript> document_start_scripts(const PageSettings& settings, WebEngine engine);

}  // namespace obrivo
