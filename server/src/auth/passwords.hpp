// Password hashes in the desktop's stored form:
// "pbkdf2-sha256$<iterations>$<salt base64>$<digest base64>", PBKDF2-HMAC-SHA-256
// with a fresh 16-byte salt and a 32-byte digest.
#pragma once

#include <string>
#include <string_view>

namespace obrivo::server {

// A new hash of the password (used as given, never trimmed).
std::string hash_password(std::string_view password, int iterations);

namespace auth {

// True when the password matches the stored hash, checked with the iteration
// count the hash carries; a hash of any other form never matches. Compares in
// constant time.
bool verify_password(std::string_view password, std::string_view stored);

// A hash no password matches, at the given cost: verifying against it when no
// account has the name costs as much as a wrong password.
std::string unknown_user_hash(int iterations);

// The most iterations a stored hash may ask for; more is refused unverified,
// so a planted hash cannot stall a hashing thread for minutes.
inline constexpr long kMaxVerifyIterations = 10'000'000;

}  // namespace auth
}  // namespace obrivo::server
