/*
 * Registers the app's custom scheme with the web view's environment and answers that scheme's
 * requests from the built-in resource table. scheme_options gives an options object that lists one
 * SchemeRegistration for the page's own origin. It must be passed when the environment is created.
 * Once a view exists, serve_resources adds a request filter and a handler that builds each
 * response from answer_request. The handler's removal is queued in the shared EventTokens, which
 * also keeps the view referenced until then.
 */
#include "scheme.hpp"

#include <shlwapi.h>

#include <string>
#include <vector>

#include "../identity.hpp"
#include "../page_origin.hpp"
#include "../resources.hpp"
#include "text.hpp"

namespace obrivo::win {

namespace {

// The least runtime with custom scheme registration.
constexpr const wchar_t* kLeastRuntime = L"110.0.1587.40";

// The registration of the scheme: secure, with an authority ("localhost"),
// requested only by the page's own origin.
class SchemeRegistration final : public ICoreWebView2CustomSchemeRegistration {
 public:
  // The allowed origin comes from the start address. A request for the scheme is therefore allowed
  // only from the page that is loaded first.
  SchemeRegistration() : scheme_(widen(kScheme)), origin_(widen(origin_of(kStartUrl))) {}

  // The count starts at 1 for the creator's reference. Whoever calls Attach takes over that
  // reference without an extra AddRef.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // Only IUnknown and the registration interface are given out. Every interface given out carries
  // its own reference, which the caller must release.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_ICoreWebView2CustomSchemeRegistration))
      return E_NOINTERFACE;
    *out = static_cast<ICoreWebView2CustomSchemeRegistration*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* name) override { return copy_out(scheme_, name); }
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* secure) override { return set(secure, TRUE); }
  // The property setters do nothing, so the secure and authority flags stay TRUE whatever a caller
  // writes.
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL) override { return S_OK; }
  // Returns a one-element array allocated with CoTaskMemAlloc, as COM out-arrays need. The caller
  // owns both the array and the copied origin string.
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* count, LPWSTR** origins) override {
    if (!count || !origins) return E_POINTER;
    *origins = static_cast<LPWSTR*>(CoTaskMemAlloc(sizeof(LPWSTR)));
    if (!*origins) return E_OUTOFMEMORY;
    (*origins)[0] = co_copy(origin_);
    *count = 1;
    return S_OK;
  }
  // Setting origins has no effect; GetAllowedOrigins keeps returning only the start page's origin.
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32, LPCWSTR*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* authority) override { return set(authority, TRUE); }
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL) override { return S_OK; }

 private:
  // Strings are copied with co_copy so the caller can free them the COM way. A null copy is
  // reported as out of memory.
  static HRESULT copy_out(const std::wstring& text, LPWSTR* out) {
    if (!out) return E_POINTER;
    *out = co_copy(text);
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT set(BOOL* out, BOOL value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  std::wstring scheme_;
  std::wstring origin_;
  // The count is atomic because the runtime may AddRef and Release from threads other than the
  // creator's.
  std::atomic<ULONG> references_{1};
};

// The environment's options: defaults, and the scheme registration.
class Options final : public ICoreWebView2EnvironmentOptions, public ICoreWebView2EnvironmentOptions4 {
 public:
  // Attach adopts the registration's starting reference. The options object then holds the only
  // reference until the runtime asks for the registrations.
  Options() { registration_.Attach(new SchemeRegistration()); }

  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // One object serves both the base options interface and the fourth options interface, which
    // adds scheme registrations. IUnknown maps to the base interface, so identity comparisons stay
    // consistent.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ICoreWebView2EnvironmentOptions))
      *out = static_cast<ICoreWebView2EnvironmentOptions*>(this);
    else if (IsEqualIID(riid, IID_ICoreWebView2EnvironmentOptions4))
      *out = static_cast<ICoreWebView2EnvironmentOptions4*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override { return empty(value); }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return empty(value); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return S_OK; }
  // Reports the lowest runtime this options object says it works with, taken from kLeastRuntime.
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
    if (!value) return E_POINTER;
    *value = co_copy(kLeastRuntime);
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return S_OK; }
  // Single sign-on with the system account is reported as off, and the setter below ignores
  // attempts to change it.
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
    if (!allow) return E_POINTER;
    *allow = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE
  GetCustomSchemeRegistrations(UINT32* count, ICoreWebView2CustomSchemeRegistration*** registrations) override {
    if (!count || !registrations) return E_POINTER;
    *registrations = static_cast<ICoreWebView2CustomSchemeRegistration**>(
        CoTaskMemAlloc(sizeof(ICoreWebView2CustomSchemeRegistration*)));
    if (!*registrations) return E_OUTOFMEMORY;
    // The array element carries its own reference, which the runtime releases, while registration_
    // keeps the one it already holds.
    registration_->AddRef();
    (*registrations)[0] = registration_.Get();
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(UINT32, ICoreWebView2CustomSchemeRegistration**) override {
    return S_OK;
  }

 private:
  // Returns a freshly allocated empty string, not null, so callers that copy the value always get
  // valid memory.
  static HRESULT empty(LPWSTR* value) {
    if (!value) return E_POINTER;
    *value = co_copy(L"");
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  ComPtr<ICoreWebView2CustomSchemeRegistration> registration_;
  std::atomic<ULONG> references_{1};
};

}  // namespace

// Hands out the object's starting reference inside a ComPtr. The caller then owns it, with no
// extra AddRef.
ComPtr<ICoreWebView2EnvironmentOptions> scheme_options() {
  ComPtr<ICoreWebView2EnvironmentOptions> options;
  options.Attach(new Options());
  return options;
}

void serve_resources(ICoreWebView2* view, ICoreWebView2Environment* environment, const ResourceTable* table,
                     EventTokens& tokens) {
  // The filter covers every address under the scheme's localhost authority, in every resource
  // context.
  const std::wstring filter = widen(std::string(kScheme) + "://localhost/*");
  view->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  // The environment is held inside the handler so it can still create responses for as long as the
  // handler is registered.
  ComPtr<ICoreWebView2Environment> env(environment);
  auto handler = Handler<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
                         ICoreWebView2WebResourceRequestedEventArgs*>::
      make(IID_ICoreWebView2WebResourceRequestedEventHandler,
           [env, table](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) -> HRESULT {
             ComPtr<ICoreWebView2WebResourceRequest> request;
             // The handler returns S_OK even when it gives no response. A request it cannot read
             // is left to the runtime's default handling instead of failing the event.
             if (FAILED(args->get_Request(&request))) return S_OK;
             CoString uri;
             request->get_Uri(uri.put());
             const std::string path = request_path_of(narrow(uri.view()));
             // The table alone decides the status and the body. The callback passed here does
             // nothing with the text it is given.
             Response response = answer_request(*table, path, [](std::string_view) {});
             ComPtr<IStream> body;
             // SHCreateMemStream copies the body into a new stream, so the stream stays valid
             // after response goes out of scope.
             body.Attach(SHCreateMemStream(response.body.data(), static_cast<UINT>(response.body.size())));
             std::wstring headers;
             // Only a 200 response gets a Content-Type header. Any other status goes out with an
             // empty header string and the reason phrase for its code.
             if (response.status == 200) headers = L"Content-Type: " + widen(response.content_type);
             const std::wstring reason = widen(reason_phrase(response.status));
             ComPtr<ICoreWebView2WebResourceResponse> answer;
             if (SUCCEEDED(env->CreateWebResourceResponse(body.Get(), response.status, reason.c_str(), headers.c_str(),
                                                          &answer)))
               args->put_Response(answer.Get());
             return S_OK;
           });
  EventRegistrationToken token{};
  view->add_WebResourceRequested(handler.Get(), &token);
  // The view is held by the removal step, so remove_WebResourceRequested always has a live view
  // when the tokens are cleared.
  ComPtr<ICoreWebView2> keep(view);
  tokens.add([keep, token] { keep->remove_WebResourceRequested(token); });
}

}  // namespace obrivo::win
