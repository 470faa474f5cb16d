/*
 * Makes session tokens from 32 random bytes, turns a token into 64 lower-case hex digits of its
 * SHA-256 for storage, and checks a presented token's shape before any lookup.
 */
#include "auth/tokens.hpp"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

#include "auth/base64.hpp"

namespace obrivo::server::auth {

std::string new_session_token() {
  Bytes bytes(32);
  // RAND_bytes reports success with 1; any other result throws, so no token is returned after a
  // failed draw.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no random bytes");
  return to_base64url(bytes);
}

std::string token_hash(std::string_view token) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * SHA256_DIGEST_LENGTH);
  for (unsigned char b : digest) {
    // High nibble first: byte 0xa7 becomes "a7".
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

bool well_formed_token(std::string_view token) {
  // 32 bytes are 256 bits, which take 43 base64url characters without padding (256 / 6 = 42.7,
  // rounded up).
  if (token.size() != 43) return false;
  for (char c : token) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace obrivo::server::auth
