/*
 * Connects the page's web messages to the host's commands. install_bridge adds the document-start
 * scripts and one WebMessageReceived handler. The handler drops messages whose source is not the
 * page's origin, unwraps the posted message and routes it by handler name. Bridge requests are
 * unframed, answered by handle_message against the allow list through a WinShell over the window,
 * and posted back framed with the same id. Theme reports and the close's settled answer go to the
 * callbacks in BridgeState. The handler holds a raw BridgeState pointer, so the state must live
 * until the token list removes it.
 */
#include "bridge.hpp"

#include <cstdio>

#include "../page_origin.hpp"
#include "../page_scripts.hpp"
#include "opener.hpp"
#include "text.hpp"
#include "window.hpp"

namespace obrivo::win {

namespace {

// The Shell that handle_message uses for requests needing the window or the system; it borrows the
// state and is built afresh for each answer.
class WinShell final : public Shell {
 public:
  explicit WinShell(const BridgeState& state) : state_(state) {}

  std::string window_title() override {
    // The buffer holds the title plus its terminator and is then cut to the count GetWindowTextW
    // copied: a 5-character title gets a 6-wide buffer, trimmed back to 5.
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(state_.window)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(GetWindowTextW(state_.window, title.data(), static_cast<int>(title.size()))));
    return narrow(title);
  }
  std::pair<int, int> inner_size() override { return logical_client_size(state_.window); }
  Result<> open_url(const std::string& url) override { return open_with_system(url); }
  Result<> reveal_item(const std::string& path) override { return reveal_in_file_manager(path); }

 private:
  const BridgeState& state_;
};

void add_script(ICoreWebView2* view, const std::string& source) {
  const std::wstring wide = widen(source);
  view->AddScriptToExecuteOnDocumentCreated(wide.c_str(), nullptr);
}

// "<id>\n<message>" -> "<id>\n<reply>"; nothing for a text of another shape.
std::wstring answer(std::string_view text, const BridgeState& state) {
  const std::optional<FramedRequest> request = parse_framed_request(text);
  // An empty reply tells the handler to post nothing.
  if (!request) return {};
  WinShell shell(state);
  Reply reply = handle_message(std::string(request->message), *state.allow, shell, state.app);
  return widen(framed_reply(request->id, reply.to_json()));
}

}  // namespace

void install_bridge(ICoreWebView2* view, BridgeState* state, const PageSettings& page, EventTokens& tokens) {
  for (const PageScript& script : document_start_scripts(page, WebEngine::WebView2)) add_script(view, script.source);

  auto handler =
      Handler<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*>::
          make(IID_ICoreWebView2WebMessageReceivedEventHandler,
               [state](ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
                 // Messages from frames arrive on the frames' own events; the
                 // source is checked too, should one arrive as the address changes.
                 CoString source;
                 args->get_Source(source.put());
                 // A message from any other origin is returned S_OK and ignored, so the sender
                 // gets no reply.
                 if (origin_of(narrow(source.view())) != state->origin) return S_OK;
                 CoString text;
                 if (FAILED(args->TryGetWebMessageAsString(text.put()))) return S_OK;
                 const std::string message = narrow(text.view());
                 auto posted = parse_posted_message(message);
                 if (!posted) return S_OK;
                 if (posted->handler == kBridgeHandler) {
                   const std::wstring reply = answer(posted->text, *state);
                   // The reply goes back to the sender and carries the request's id, by which the
                   // page matches it.
                   if (!reply.empty()) sender->PostWebMessageAsString(reply.c_str());
                 } else if (posted->handler == kThemeHandler && state->theme_report) {
                   state->theme_report(posted->text);
                 } else if (posted->handler == kCloseHandler && posted->text == "settled" && state->page_settled) {
                   state->page_settled();
                 }
                 return S_OK;
               });
  EventRegistrationToken token{};
  view->add_WebMessageReceived(handler.Get(), &token);
  // The remover holds its own reference to the view, so the view still exists whenever the token
  // list runs it.
  ComPtr<ICoreWebView2> keep(view);
  tokens.add([keep, token] { keep->remove_WebMessageReceived(token); });
}

}  // namespace obrivo::win
