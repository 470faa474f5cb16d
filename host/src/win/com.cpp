/*
 * Copies text, with a terminator, into CoTaskMemAlloc memory for the SDK to free; null if
 * allocation fails.
 */
#include "com.hpp"

namespace obrivo::win {

LPWSTR co_copy(std::wstring_view text) {
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (!copy) return nullptr;
  text.copy(copy, text.size());
  copy[text.size()] = L'\0';
  return copy;
}

}  // namespace obrivo::win
