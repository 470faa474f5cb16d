/*
 * Encodes and decodes base64. to_base64 packs every three bytes into four six-bit indices of
 * kAlphabet and pads with =. to_base64url is derived from that output. from_base64 strips white
 * space and padding, then decodes through a bit accumulator.
 */
#include "auth/base64.hpp"

namespace obrivo::server::auth {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the index of c in kAlphabet, or -1 for any other character, which makes decoding refuse
// the whole text.
int value_of(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string to_base64(const Bytes& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Handles whole groups of three. Writing i + 2 < size instead of i < size - 2 keeps the test
  // from underflowing on inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One leftover byte gives two characters and ==, and two leftover bytes give three characters
  // and =. For example, the single byte 0x4d gives v = 0x4d0000, indices 19 and 16, and so "TQ==".
  if (i + 1 == bytes.size()) {
    const unsigned v = bytes[i] << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string to_base64url(const Bytes& bytes) {
  std::string out = to_base64(bytes);
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return out;
}

std::optional<Bytes> from_base64(std::string_view text) {
  // As atob(): ASCII white space is ignored, padding is optional but must
  // complete a group, and a lone final character is refused.
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') continue;
    clean += c;
  }
  // Padding is stripped only when the whole text is a multiple of four long. An = anywhere else
  // reaches value_of and is refused; "TQ=", for example, gives nullopt.
  if (clean.size() % 4 == 0 && !clean.empty()) {
    if (clean.ends_with("==")) {
      clean.resize(clean.size() - 2);
    } else if (clean.ends_with('=')) {
      clean.resize(clean.size() - 1);
    }
  }
  // A single trailing character carries only 6 bits, less than a byte.
  if (clean.size() % 4 == 1) return std::nullopt;
  Bytes out;
  out.reserve(clean.size() * 3 / 4);
  unsigned acc = 0;
  int bits = 0;
  for (char c : clean) {
    const int v = value_of(c);
    if (v < 0) return std::nullopt;
    // Each character adds 6 bits, and a byte is emitted as soon as 8 are held. The & 0xff drops
    // the older bits left high in acc. Leftover bits at the end, fewer than 8, are dropped without
    // being checked.
    acc = (acc << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xff));
    }
  }
  return out;
}

}  // namespace obrivo::server::auth
