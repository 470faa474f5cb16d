/*
 * Builds the JavaScript the host injects at document start, and splits the framed text those
 * scripts post back over WebView2. A call to window.__OBRIVO__.invoke becomes a cancelable request
 * event with detail "<id>\n<json>". The relay takes it by cancelling it and posts it to the host.
 * The reply comes back as a reply event, which the bridge matches to its pending promise by id.
 * Every script in document_start_scripts except the link handler starts with an origin guard.
 */
#include "page_scripts.hpp"

#include <cstdlib>

#include "json.hpp"
#include "window_theme.hpp"

namespace obrivo {

namespace {

// True in the script only on a document of the page's own origin.
std::string origin_guard(std::string_view origin) {
  return "  if (location.protocol + '//' + location.host !== " + json::quote(origin) + ") return;\n";
}

// An expression that posts the text in the variable named text to handler.
std::string post_to(std::string_view handler, WebEngine engine) {
  // WebKit posts to a named handler. WebView2 has one channel, so the handler's name and a line
  // break are put in front of the text, e.g. "obrivoTheme\n- dark".
  if (engine == WebEngine::WebKit)
    return "window.webkit.messageHandlers." + std::string(handler) + ".postMessage(text)";
  return "window.chrome.webview.postMessage(" + json::quote(std::string(handler) + "\n") + " + text)";
}

}  // namespace

std::optional<PostedMessage> parse_posted_message(std::string_view message) {
  const std::size_t cut = message.find('\n');
  // The handler is everything before the first line break and must not be empty; the text keeps
  // later breaks, so "obrivo\n7\n{…}" gives "obrivo" and "7\n{…}".
  if (cut == std::string_view::npos || cut == 0) return std::nullopt;
  return PostedMessage{message.substr(0, cut), message.substr(cut + 1)};
}

std::optional<FramedRequest> parse_framed_request(std::string_view text) {
  const std::size_t cut = text.find('\n');
  if (cut == std::string_view::npos || cut == 0) return std::nullopt;
  return FramedRequest{text.substr(0, cut), text.substr(cut + 1)};
}

std::string framed_reply(std::string_view id, std::string_view reply) {
  std::string framed;
  framed.reserve(id.size() + 1 + reply.size());
  framed.append(id).append("\n").append(reply);
  return framed;
}

std::string bridge_script(const std::optional<std::string>& admin_password, std::string_view origin,
                          bool last_close_unconfirmed) {
  // The guard returns before anything else runs, so on a document of another origin
  // window.__OBRIVO__ is never defined.
  std::string script = "(() => {\n" + origin_guard(origin);
  script += R"JS(  const toError = (e) => (e instanceof Error ? e : new Error(String(e && e.message ? e.message : e)));
  const pending = new Map();
  let lastId = 0;
  document.addEventListener(')JS";
  // A reply whose id matches no pending call is dropped. The id is deleted before the reply is
  // parsed, so a second reply to the same id is ignored.
  script += kReplyEvent;
  script += R"JS(', (event) => {
    if (typeof event.detail !== 'string') return;
    const cut = event.detail.indexOf('\n');
    const call = pending.get(event.detail.slice(0, cut));
    if (!call) return;
    pending.delete(event.detail.slice(0, cut));
    let reply;
    try {
      reply = JSON.parse(event.detail.slice(cut + 1));
    } catch (e) {
      call.reject(new Error('malformed reply from the host'));
      return;
    }
    if (reply.ok) call.resolve(reply.value);
    else call.reject(new Error(reply.error));
  });
  const invoke = (command, args = {}) => {
    let message;
    try {
      message = JSON.stringify({ command, args });
    } catch (e) {
      return Promise.reject(new Error(`invalid arguments for command \`${command}\`: ${toError(e).message}`));
    }
    const id = String(++lastId);
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject });
      const request = new CustomEvent(')JS";
  // Ids come from a counter local to this script. A call whose arguments JSON.stringify rejects
  // fails before it takes an id.
  script += kRequestEvent;
  script += R"JS(', { detail: id + '\n' + message, cancelable: true });
      // The host's side of the bridge takes the request by cancelling it.
      if (document.dispatchEvent(request)) {
        pending.delete(id);
        reject(new Error('the host bridge is not available'));
      }
    });
  };
  const bridge = { invoke };
)JS";
  // The password is handed over once: the page's data service takes it at
  // start and deletes it, so it is not left readable for the page's lifetime.
  if (admin_password)
    script += "  Object.defineProperty(bridge, 'adminPassword', { value: " + json::quote(*admin_password) +
              ", enumerable: true, configurable: true, writable: false });\n";
  if (last_close_unconfirmed)
    script += "  Object.defineProperty(bridge, 'lastCloseUnconfirmed', { value: true, enumerable: true });\n";
  // Makes invoke unreplaceable, stops new properties and fixes window.__OBRIVO__. adminPassword
  // stays deletable. lastCloseUnconfirmed was defined with the default non-configurable flags, so
  // it cannot be removed.
  script +=
      R"JS(  Object.defineProperty(bridge, 'invoke', { writable: false, configurable: false });
  Object.preventExtensions(bridge);
  Object.defineProperty(window, '__OBRIVO__', { value: bridge, configurable: false, writable: false });
})();
)JS";
  return script;
}

std::string relay_script(std::string_view origin, WebEngine engine) {
  std::string script = "(() => {\n" + origin_guard(origin);
  // WebView2 has no isolated worlds, so this relay runs beside the page. Host replies arrive
  // already framed "<id>\n<reply>" and are re-dispatched unchanged. Requests are posted whole,
  // behind the bridge handler's name, for parse_posted_message and then parse_framed_request to
  // split.
  if (engine == WebEngine::WebView2) {
    script += "  const answer = (detail) => document.dispatchEvent(new CustomEvent('";
    script += kReplyEvent;
    script += R"JS(', { detail }));
  window.chrome.webview.addEventListener('message', (event) => {
    if (typeof event.data === 'string') answer(event.data);
  });
  document.addEventListener(')JS";
    script += kRequestEvent;
    script += R"JS(', (event) => {
    if (typeof event.detail !== 'string' || event.detail.indexOf('\n') < 0) return;
    event.preventDefault();
    const text = event.detail;
    )JS";
    script += post_to(kBridgeHandler, engine);
    script += R"JS(;
  });
})();
)JS";
    return script;
  }
  // Under WebKit, postMessage returns a promise of the host's reply. The relay sends only the
  // message and re-attaches the id to the answer. A rejected post becomes an {ok:false} reply the
  // bridge can parse.
  script += "  const handler = window.webkit.messageHandlers.";
  script += kBridgeHandler;
  script += R"JS(;
  const answer = (id, text) =>
    document.dispatchEvent(new CustomEvent(')JS";
  script += kReplyEvent;
  script += R"JS(', { detail: id + '\n' + text }));
  document.addEventListener(')JS";
  script += kRequestEvent;
  script += R"JS(', (event) => {
    if (typeof event.detail !== 'string') return;
    const cut = event.detail.indexOf('\n');
    if (cut < 0) return;
    event.preventDefault();
    const id = event.detail.slice(0, cut);
    handler.postMessage(event.detail.slice(cut + 1)).then(
      (text) => answer(id, String(text)),
      (e) => answer(id, JSON.stringify({ ok: false, error: String(e && e.message ? e.message : e) })),
    );
  });
})();
)JS";
  return script;
}

std::string theme_watch_script(std::string_view origin, std::string_view key, WebEngine engine) {
  std::string script = "(() => {\n" + origin_guard(origin);
  script += "  const key = " + json::quote(key) + ";\n";
  script += "  const post = (text) => " + post_to(kThemeHandler, engine) + ";\n";
  // last starts empty and text never is, so the first report always posts. After that, only a
  // change of the stored choice or of the dark class posts. A throwing localStorage reads as no
  // choice ("-").
  script += R"JS(  const root = document.documentElement;
  let last = '';
  const report = () => {
    let stored = null;
    try {
      stored = localStorage.getItem(key);
    } catch (e) {}
    const text = (stored === 'light' || stored === 'dark' ? stored : '-') + ' ' + (root.classList.contains('dark') ? 'dark' : 'light');
    if (text === last) return;
    last = text;
    post(text);
  };
  new MutationObserver(report).observe(root, { attributes: true, attributeFilter: ['class'] });
  // The page applies its theme as its script starts, before this event.
  document.addEventListener('DOMContentLoaded', report);
})();
)JS";
  return script;
}

std::string storage_guard_script(std::string_view origin) {
  std::string script = "(() => {\n" + origin_guard(origin);
  script += "  const closingEvent = " + json::quote(kClosingEvent) + ";\n";
  // Replaces setItem, removeItem and clear on Storage.prototype with wrappers that call the
  // originals until the closing event is seen. The flag never resets within a document.
  script += R"JS(  let closing = false;
  document.addEventListener(closingEvent, () => {
    closing = true;
  });
  const storage = Storage.prototype;
  for (const name of ['setItem', 'removeItem', 'clear']) {
    const change = storage[name];
    Object.defineProperty(storage, name, {
      value: function (...args) {
        if (closing) throw new DOMException('the program is closing: storage takes no more changes', 'InvalidStateError');
        return change.apply(this, args);
      },
      writable: true,
      enumerable: true,
      configurable: true,
    });
  }
})();
)JS";
  return script;
}

std::string page_settle_script(WebEngine engine) {
  // A true return from dispatching the cancelable settle event means no page took it, so the
  // answer comes at once; otherwise it waits for the page's settled event. Under WebKit the
  // awaited promise yields true or false.
  std::string script = "const settle = " + json::quote(kSettleEvent) + ";\n";
  script += "const settled = " + json::quote(kSettledEvent) + ";\n";
  if (engine == WebEngine::WebKit) {
    script += R"JS(return await new Promise((answer) => {
  document.addEventListener(settled, () => answer(true), { once: true });
  if (document.dispatchEvent(new Event(settle, { cancelable: true }))) answer(false);
});
)JS";
    return script;
  }
  script += "const text = 'settled';\nconst answer = () => " + post_to(kCloseHandler, engine) + ";\n";
  script += R"JS(document.addEventListener(settled, answer, { once: true });
if (document.dispatchEvent(new Event(settle, { cancelable: true }))) answer();
)JS";
  // WebView2's answer is the same "obrivoClose\nsettled" post in both cases. The function wrapper
  // keeps the consts out of the global scope.
  return "(() => {\n" + script + "})();\n";
}

std::string link_click_script() {
  // Runs in the capture phase and skips prevented clicks and non-main buttons. An href that new
  // URL cannot resolve against document.baseURI is left to the browser.
  return R"JS((() => {
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  document.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0) return;
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!link) return;
    const newWindow = link.target === '_blank' || event.ctrlKey || event.shiftKey;
    if (!newWindow) return;
    let url;
    try {
      url = new URL(link.href, document.baseURI);
    } catch {
      return;
    }
    if (!schemes.includes(url.protocol)) return;
    event.preventDefault();
    window.__OBRIVO__.invoke('opener:open_url', { url: url.href }).catch((e) => console.error(e));
  }, true);
})();
)JS";
}

std::optional<std::string> admin_password_from(const char* value) {
  // Null and the empty string both read as no password.
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> admin_password_setting() { return admin_password_from(std::getenv(kAdminPasswordVariable)); }

std::vector<PageScript> document_start_scripts(const PageSettings& settings, WebEngine engine) {
  // Only WebKit has script worlds; under WebView2 every world stays empty and each script runs in
  // the page's world.
  const bool worlds = engine == WebEngine::WebKit;
  std::vector<PageScript> scripts;
  scripts.push_back({relay_script(settings.origin, engine), worlds ? kBridgeWorld : std::string_view()});
  scripts.push_back({bridge_script(settings.admin_password, settings.origin, settings.last_close_unconfirmed), {}});
  scripts.push_back(
      {theme_watch_script(settings.origin, kThemeKey, engine), worlds ? kThemeWorld : std::string_view()});
  scripts.push_back({link_click_script(), {}});
  // Once the window closes, the page's storage takes no more changes.
  scripts.push_back({storage_guard_script(settings.origin), {}});
  return scripts;
}

}  // namespace obrivo
