#include "page_scripts.hpp"

#include "json.hpp"

namespace obrivo {

std::string bridge_script(const std::optional<std::string>& admin_password) {
  std::string script = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.)JS";
  script += kBridgeHandler;
  script += R"JS(;
  const toError = (e) => (e instanceof Error ? e : new Error(String(e && e.message ? e.message : e)));
  const invoke = (command, args = {}) => {
    let message;
    try {
      message = JSON.stringify({ command, args });
    } catch (e) {
      return Promise.reject(new Error(`invalid arguments for command \`${command}\`: ${toError(e).message}`));
    }
    if (!handler) return Promise.reject(new Error('the host bridge is not available'));
    return handler.postMessage(message).then((text) => {
      const reply = JSON.parse(text);
      if (!reply.ok) throw new Error(reply.error);
      return reply.value;
    }, (e) => {
      throw toError(e);
    });
  };
  const bridge = { invoke };
)JS";
  if (admin_password) script += "  bridge.adminPassword = " + json::quote(*admin_password) + ";\n";
  script += R"JS(  Object.defineProperty(window, '__OBRIVO__', { value: Object.freeze(bridge), configurable: false, writable: false });
})();
)JS";
  return script;
}

std::string link_click_script() {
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

}  // namespace obrivo
