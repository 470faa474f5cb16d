// COM plumbing for the WebView2 glue under MinGW-w64, which has no WRL
// implements.h: a handler object over a std::function, a COM string, and
// interface queries by the SDK's IID constants (__uuidof does not link).
#pragma once

#include <windows.h>
#include <objbase.h>
#include <wrl/client.h>

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "WebView2.h"

namespace obrivo::win {

using Microsoft::WRL::ComPtr;

// A COM object implementing one of the SDK's callback interfaces, each of
// which has a single Invoke method.
template <typename Interface, typename... Args>
class Handler final : public Interface {
 public:
  using Function = std::function<HRESULT(Args...)>;

  // Returns the new handler with one reference, to hand to the SDK.
  static ComPtr<Interface> make(const IID& iid, Function function) {
    ComPtr<Interface> handler;
    handler.Attach(new Handler(iid, std::move(function)));
    return handler;
  }

  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

 private:
  Handler(const IID& iid, Function function) : iid_(iid), function_(std::move(function)) {}
  IID iid_;
  Function function_;
  std::atomic<ULONG> references_{1};
};

// The interface iid of object, or null.
template <typename T>
ComPtr<T> query(IUnknown* object, const IID& iid) {
  ComPtr<T> found;
  if (object) object->QueryInterface(iid, reinterpret_cast<void**>(found.GetAddressOf()));
  return found;
}

// A string the SDK allocated: freed with CoTaskMemFree.
class CoString {
 public:
  CoString() = default;
  CoString(const CoString&) = delete;
  CoString& operator=(const CoString&) = delete;
  ~CoString() { CoTaskMemFree(text_); }
  LPWSTR* put() { return &text_; }
  std::wstring_view view() const { return text_ ? std::wstring_view(text_) : std::wstring_view(); }

 private:
  LPWSTR text_ = nullptr;
};

// Event handlers added on behalf of one owner, removed (newest first) when it
// goes or asks.
class EventTokens {
 public:
  EventTokens() = default;
  EventTokens(const EventTokens&) = delete;
  EventTokens& operator=(const EventTokens&) = delete;
  ~EventTokens() { remove_all(); }

  // Keeps the way to remove one added handler, as in
  // add([=] { view->remove_WebMessageReceived(token); }).
  void add(std::function<void()> remove) { removers_.push_back(std::move(remove)); }
  void remove_all() {
    while (!removers_.empty()) {
      removers_.back()();
      removers_.pop_back();
    }
  }

 private:
  std::vector<std::function<void()>> removers_;
};

// A copy of text for the SDK to free.
LPWSTR co_copy(std::wstring_view text);

}  // namespace obrivo::win
