// Password hashes: PBKDF2-HMAC-SHA-256 against published vectors and against a
// hash the desktop's data service made, and the stored form's rules.
#include "auth/passwords.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "auth/base64.hpp"

namespace obrivo::server::auth {
namespace {

// Reads two hex digits per byte; std::stoi throws on a pair that is not hex.
Bytes from_hex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Builds the stored form "pbkdf2-sha256$iterations$salt$digest". The salt string's raw bytes are
// encoded, and the hex digest is turned back into bytes before encoding.
std::string stored(int iterations, const std::string& salt, const std::string& digest_hex) {
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + to_base64(Bytes(salt.begin(), salt.end())) + "$" +
         to_base64(from_hex(digest_hex));
}

// RFC 7914, section 11 (PBKDF2-HMAC-SHA-256, 64-byte output).
TEST(Pbkdf2, PublishedVectorsVerify) {
  // This digest is 64 bytes while new hashes carry 32, so verification takes the digest length
  // from the stored form.
  const std::string one_iteration =
      "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
      "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783";
  EXPECT_TRUE(verify_password("passwd", stored(1, "salt", one_iteration)));
  EXPECT_FALSE(verify_password("passwe", stored(1, "salt", one_iteration)));
  // The cost is read from the stored text, so one extra iteration changes the digest and the check
  // fails.
  EXPECT_FALSE(verify_password("passwd", stored(2, "salt", one_iteration)));

  const std::string many_iterations =
      "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
      "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d";
  EXPECT_TRUE(verify_password("Password", stored(80000, "NaCl", many_iterations)));
}

TEST(Pbkdf2, HashMadeByTheDesktopVerifies) {
  // Made by service/passwords.ts (hashPassword with 1000 iterations); the
  // password holds non-ASCII letters, an emoji and a trailing space.
  const std::string desktop =
      "pbkdf2-sha256$1000$pA3EiTPvVBmJ63XTT4oZUw==$UZn/5Qu///5+Enndz9FrKjdlNQHH+J4bZpOskBu7yY4=";
  // Case matters as well, as the third line shows.
  EXPECT_TRUE(verify_password("Senha do desktop ção 🚀 ", desktop));
  EXPECT_FALSE(verify_password("Senha do desktop ção 🚀", desktop));  // never trimmed
  EXPECT_FALSE(verify_password("senha do desktop ção 🚀 ", desktop));
}

TEST(Pbkdf2, NewHashesHaveTheDesktopsFormAndVerify) {
  const std::string a = hash_password("correct horse", 1200);
  const std::string b = hash_password("correct horse", 1200);
  // A 16-byte salt encodes as 22 characters plus "==", and a 32-byte digest as 43 plus "=".
  const std::regex form(R"(pbkdf2-sha256\$1200\$[A-Za-z0-9+/]{22}==\$[A-Za-z0-9+/]{43}=)");
  EXPECT_TRUE(std::regex_match(a, form)) << a;
  EXPECT_NE(a, b);  // a fresh salt each time
  EXPECT_TRUE(verify_password("correct horse", a));
  EXPECT_TRUE(verify_password("correct horse", b));
  EXPECT_FALSE(verify_password("correct horse ", a));
  EXPECT_FALSE(verify_password("", a));
}

TEST(Pbkdf2, HashesOfAnyOtherFormNeverMatch) {
  const std::string good = hash_password("segredo123", 10);
  // parts_of(n) drops the first n '$'-separated fields: parts_of(2) is "salt$digest" and
  // parts_of(3) is the digest alone.
  const auto parts_of = [&](int skip) {
    std::string s = good;
    for (int i = 0; i < skip; ++i) s = s.substr(s.find('$') + 1);
    return s;
  };
  const std::string salt_and_digest = parts_of(2);
  // Every variant keeps a valid salt and digest where it can, so only the broken field can explain
  // a refusal.
  for (const std::string& bad : {
           std::string(), "pbkdf2-sha512$10$" + salt_and_digest,
           "pbkdf2-sha256$010$" + salt_and_digest,  // leading zero
           "pbkdf2-sha256$0$" + salt_and_digest, "pbkdf2-sha256$-10$" + salt_and_digest,
           "pbkdf2-sha256$1e3$" + salt_and_digest,
           "pbkdf2-sha256$99999999999$" + salt_and_digest,                      // cost beyond any real hash
           "pbkdf2-sha256$10$" + parts_of(2).substr(0, parts_of(2).find('$')),  // no digest part
           good + "$extra",
           "pbkdf2-sha256$10$!!!!$" + parts_of(3),                                  // salt not base64
           "pbkdf2-sha256$10$" + parts_of(2).substr(0, parts_of(2).find('$') + 1),  // empty digest
       }) {
    EXPECT_FALSE(verify_password("segredo123", bad)) << bad;
  }
}

TEST(Pbkdf2, TheUnknownUserHashMatchesNoPassword) {
  // The hash keeps the requested cost in the usual form; none of the tried passwords, the empty
  // one included, matches it.
  const std::string hash = unknown_user_hash(50);
  EXPECT_EQ(hash.substr(0, 17), "pbkdf2-sha256$50$");
  for (const char* password : {"", "admin", "kiwiq", "ZZZZZZZZ"}) EXPECT_FALSE(verify_password(password, hash));
}

TEST(Base64, ReadsWhatAtobReads) {
  struct Case {
    const char* text;
    std::optional<std::string> bytes;
  };
  // Padding is optional but, when present, must be complete. Whitespace anywhere is skipped. One
  // leftover character, a partial or extra "=", the URL alphabet's "-" and a "=" before data are
  // all refused with nullopt.
  const Case cases[] = {
      {"", std::string()},    {"YQ==", "a"},          {"YQ", "a"},
      {"YWI=", "ab"},         {"YWJj", "abc"},        {"YW Jj\n", "abc"},
      {"Y", std::nullopt},    {"YQ=", std::nullopt},  {"YQ===", std::nullopt},
      {"Y-Jj", std::nullopt}, {"YW=j", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = from_base64(c.text);
    if (!c.bytes) {
      EXPECT_FALSE(got) << c.text;
    } else {
      ASSERT_TRUE(got) << c.text;
      EXPECT_EQ(std::string(got->begin(), got->end()), *c.bytes) << c.text;
    }
  }
}

TEST(Base64, WritesStandardAndUrlForms) {
  // These bytes put 6-bit groups of 62 and 63 into the output. The URL form swaps in "-" and "_"
  // and drops the padding.
  const Bytes bytes = {0xfb, 0xff, 0xbf, 0x00};
  EXPECT_EQ(to_base64(bytes), "+/+/AA==");
  EXPECT_EQ(to_base64url(bytes), "-_-_AA");
}

}  // namespace
}  // namespace obrivo::server::auth
