/*
 * Creates and checks PBKDF2-HMAC-SHA-256 hashes in the four-field text form
 * scheme$iterations$salt$digest, with OpenSSL doing the derivation, the random salt and the
 * constant-time comparison. hash_password and unknown_user_hash build that text. verify_password
 * parses it, refuses anything malformed before hashing, and recomputes the digest at the stored
 * digest's length.
 */
#include "auth/passwords.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>
#include <vector>

#include "auth/base64.hpp"

namespace obrivo::server {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;

// Derives length bytes. Any OpenSSL failure becomes an exception rather than a wrong digest.
auth::Bytes derive(std::string_view password, const auth::Bytes& salt, int iterations, std::size_t length) {
  auth::Bytes out(length);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(length), out.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return out;
}

// Every separator splits, and empty pieces are kept: "a$$b" gives a, an empty piece and b. Text
// with no separator gives one part.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

std::string hash_password(std::string_view password, int iterations) {
  // An iteration count below 1 is refused before any random bytes are drawn.
  if (iterations < 1) throw std::invalid_argument("iterations must be positive");
  auth::Bytes salt(kSaltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) throw std::runtime_error("no random bytes");
  const auth::Bytes digest = derive(password, salt, iterations, kDigestBytes);
  // For example, "pbkdf2-sha256$1000$" followed by 24 base64 characters, "$" and 44 more: 16 salt
  // bytes encode to 24 characters and 32 digest bytes to 44.
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + auth::to_base64(salt) + "$" +
         auth::to_base64(digest);
}

namespace auth {

bool verify_password(std::string_view password, std::string_view stored) {
  const auto parts = split(stored, '$');
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  const std::string_view count = parts[1];
  // Requiring a leading digit from 1 to 9 rules out zero, leading zeros and a minus sign, all of
  // which from_chars would accept.
  if (count.empty() || count.front() < '1' || count.front() > '9') return false;
  long iterations = 0;
  const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), iterations);
  // The whole field must be digits and at most kMaxVerifyIterations. A value too large for long
  // sets ec. Within that cap, the later cast to int cannot overflow.
  if (ec != std::errc{} || end != count.data() + count.size() || iterations > kMaxVerifyIterations) return false;
  const auto salt = from_base64(parts[2]);
  const auto expected = from_base64(parts[3]);
  // The digest length comes from the stored hash, capped at 1024 bytes. An empty digest is
  // refused.
  if (!salt || !expected || expected->empty() || expected->size() > 1024) return false;
  const Bytes actual = derive(password, *salt, static_cast<int>(iterations), expected->size());
  // actual was derived at expected's length, so both buffers are the same size, and CRYPTO_memcmp
  // takes the same time wherever they differ.
  return CRYPTO_memcmp(actual.data(), expected->data(), actual.size()) == 0;
}

std::string unknown_user_hash(int iterations) {
  // The salt and digest are fixed, but the text has the same shape and iteration count as a real
  // hash, so verifying against it runs the full derivation.
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + to_base64(Bytes(kSaltBytes, 0)) + "$" +
         to_base64(Bytes(kDigestBytes, 0x5a));
}

}  // namespace auth
}  // namespace obrivo::server
