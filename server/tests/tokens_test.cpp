// Session tokens: their form and the hash the database keeps.
#include "auth/tokens.hpp"

#include <gtest/gtest.h>

#include <set>

namespace obrivo::server::auth {
namespace {

TEST(Tokens, HashIsSha256OfTheTokenTextInLowerHex) {
  // Known SHA-256 vectors.
  EXPECT_EQ(token_hash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // token_hash is SHA-256 of the text in lowercase hex, checked against the standard digests of ""
  // and "abc".
  EXPECT_EQ(token_hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Tokens, NewTokensAreWellFormedAndDistinct) {
  std::set<std::string> seen;
  // Each of 200 fresh tokens passes well_formed_token, and none repeats.
  for (int i = 0; i < 200; ++i) {
    const std::string token = new_session_token();
    EXPECT_TRUE(well_formed_token(token)) << token;
    EXPECT_TRUE(seen.insert(token).second);
  }
}

TEST(Tokens, MalformedTokensAreRecognised) {
  const std::string good = new_session_token();
  for (const std::string& bad :
       {std::string(), good.substr(1), good + "A", good.substr(1) + "=", good.substr(1) + "+", good.substr(1) + "."}) {
    EXPECT_FALSE(well_formed_token(bad)) << bad;
  }
}

}  // namespace
}  // namespace obrivo::server::auth
