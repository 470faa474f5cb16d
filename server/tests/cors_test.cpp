// Which origins may call the API, and what the preflight answers.
#include "http/cors.hpp"

#include <gtest/gtest.h>

namespace obrivo::server::http {
namespace {

namespace bh = boost::beast::http;

// The built-in origin matches regardless of case; an extra origin must match exactly, port
// included. Look-alike hosts, a trailing slash, "null" and an empty origin are refused.
TEST(Cors, TheDesktopPageAndTheExtraOriginsAreAllowedOthersRefused) {
  const CorsPolicy cors({"http://127.0.0.1:5173"});
  struct Case {
    const char* origin;
    OriginCheck check;
  };
  const Case cases[] = {
      {"obrivo://localhost", OriginCheck::allowed},
      {"OBRIVO://LOCALHOST", OriginCheck::allowed},
      {"http://127.0.0.1:5173", OriginCheck::allowed},
      {"http://127.0.0.1:5174", OriginCheck::refused},
      {"obrivo://localhost.evil.test", OriginCheck::refused},
      {"obrivo://localhost/", OriginCheck::refused},
      {"null", OriginCheck::refused},
      {"", OriginCheck::refused},
  };
  for (const auto& c : cases) EXPECT_EQ(cors.check(c.origin, true), c.check) << c.origin;
  // The second argument tells whether an Origin header was sent at all; no header gives absent,
  // unlike a sent but empty one.
  EXPECT_EQ(cors.check("", false), OriginCheck::absent);
  // Without extra origins, only the built-in origin passes.
  EXPECT_EQ(CorsPolicy({}).check("http://127.0.0.1:5173", true), OriginCheck::refused);
}

TEST(Cors, PreflightNamesTheMethodsAndHeadersTheClientUses) {
  const CorsPolicy cors({});
  const Response res = cors.preflight("obrivo://localhost", 11, true);
  EXPECT_EQ(res.result(), bh::status::no_content);
  // The allowed origin is echoed back, not a wildcard.
  EXPECT_EQ(res[bh::field::access_control_allow_origin], "obrivo://localhost");
  const std::string headers(res[bh::field::access_control_allow_headers]);
  for (const char* h : {"Authorization", "Content-Type", "Idempotency-Key"}) {
    EXPECT_NE(headers.find(h), std::string::npos) << h;
  }
  const std::string methods(res[bh::field::access_control_allow_methods]);
  EXPECT_NE(methods.find("POST"), std::string::npos);
  EXPECT_NE(methods.find("GET"), std::string::npos);
}

TEST(Cors, OnlyAnAllowedOriginIsEchoed) {
  const CorsPolicy cors({});
  Response allowed = json_response(200, "null", 11, true);
  cors.decorate(allowed, "obrivo://localhost", OriginCheck::allowed);
  EXPECT_EQ(allowed[bh::field::access_control_allow_origin], "obrivo://localhost");
  Response absent = json_response(200, "null", 11, true);
  cors.decorate(absent, "", OriginCheck::absent);
  // A request without an origin gets no Access-Control-Allow-Origin header at all.
  EXPECT_EQ(absent.find(bh::field::access_control_allow_origin), absent.end());
}

}  // namespace
}  // namespace obrivo::server::http
