/*
 * Reads login's arguments as JavaScript would. js_string renders any JSON value the way String()
 * does, and js_trim strips JavaScript white space by walking the UTF-8 text one code point at a
 * time. read_credentials applies both to the user name and takes the password only when it is a
 * string.
 */
#include "auth/credentials.hpp"

#include <cstdint>

namespace obrivo::server::auth {
namespace {

// The code points String.prototype.trim treats as white space, including the range U+2000 to
// U+200A checked in the default case.
bool is_js_space(std::uint32_t cp) {
  switch (cp) {
    case 0x09:
    case 0x0a:
    case 0x0b:
    case 0x0c:
    case 0x0d:
    case 0x20:
    case 0xa0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202f:
    case 0x205f:
    case 0x3000:
    case 0xfeff: return true;
    default: return cp >= 0x2000 && cp <= 0x200a;
  }
}

// The code point starting at text[i] and its length in bytes; a byte that
// starts no valid sequence counts as one byte that is not white space.
std::pair<std::uint32_t, std::size_t> decode_at(std::string_view text, std::size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  // The sequence length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx
  // gives 3 and 11110xxx gives 4. A continuation byte or any other byte gives 0.
  std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > text.size()) return {0xfffd, 1};
  // 0x7f >> len keeps the lead byte's payload bits: 0x1f for len 2, 0x0f for 3, 0x07 for 4. For
  // example, C2 A0 gives (0x02 << 6) | 0x20 = 0xa0, the no-break space.
  std::uint32_t cp = len == 1 ? b : b & (0x7f >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c >> 6) != 2) return {0xfffd, 1};
    cp = (cp << 6) | (c & 0x3f);
  }
  return {cp, len};
}

}  // namespace

std::string js_trim(std::string_view text) {
  // Find the first and the end of the last code point that is not white space.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto [cp, len] = decode_at(text, i);
    if (!is_js_space(cp)) {
      // begin is set once, at the first code point that is not white space. end moves to each
      // later such code point, so white space inside the text stays.
      if (begin == text.size()) begin = i;
      end = i + len;
    }
    i += len;
  }
  // Empty or all-white-space text leaves begin at size and end at 0, which yields an empty string.
  return begin >= end ? std::string() : std::string(text.substr(begin, end - begin));
}

std::string js_string(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::string: return value.get<std::string>();
    case Json::value_t::object: return "[object Object]";
    // Arrays join their elements with commas and render null elements as empty, as
    // Array.prototype.join does. For example, [1,null,"a"] gives "1,,a".
    case Json::value_t::array: {
      std::string out;
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (i) out += ',';
        if (!value[i].is_null()) out += js_string(value[i]);
      }
      return out;
    }
    // Booleans and numbers use their JSON text, so true gives "true".
    default: return value.dump();
  }
}

Credentials read_credentials(const Json& args) {
  Credentials out;
  // Anything other than an array whose first element is an object yields an empty name and an
  // empty password.
  if (!args.is_array() || args.empty() || !args[0].is_object()) return out;
  const Json& given = args[0];
  // A missing or null username stays empty rather than becoming "null". A number such as 42
  // becomes "42".
  if (const auto it = given.find("username"); it != given.end() && !it->is_null())
    out.username = js_trim(js_string(*it));
  if (const auto it = given.find("password"); it != given.end() && it->is_string())
    out.password = it->get<std::string>();
  return out;
}

}  // namespace obrivo::server::auth
