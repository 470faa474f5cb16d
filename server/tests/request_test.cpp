// Reading requests: paths, bearer tokens, argument bodies and their limits.
#include <gtest/gtest.h>

#include "http/request_body.hpp"
#include "http/responses.hpp"

namespace obrivo::server::http {
namespace {

namespace bh = boost::beast::http;

TEST(RequestPath, NamesTheOperation) {
  struct Case {
    const char* target;
    std::optional<std::string> operation;
  };
  // Only one segment directly after the exact, case-sensitive "/api/v1/" prefix names an
  // operation. path_of drops the query, and dot segments, nested segments, percent escapes and
  // empty names all give nullopt.
  const Case cases[] = {
      {"/api/v1/listProjects", "listProjects"},
      {"/api/v1/login?next=1", "login"},
      {"/api/v1/", std::nullopt},
      {"/api/v1/list/Projects", std::nullopt},
      {"/api/v1/../v1/login", std::nullopt},
      {"/api/v1/login%00", std::nullopt},
      {"/api/v2/login", std::nullopt},
      {"/API/v1/login", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(operation_from_path(path_of(c.target)), c.operation) << c.target;
  // A 65-character name is refused.
  EXPECT_FALSE(operation_from_path("/api/v1/" + std::string(65, 'a')));
}

TEST(RequestAuthorization, ReadsBearerTokens) {
  EXPECT_EQ(bearer_token("Bearer abc"), "abc");
  // The scheme word is matched without regard to case, and spaces around the token are dropped.
  EXPECT_EQ(bearer_token("bearer  abc "), "abc");
  EXPECT_FALSE(bearer_token("Basic YWI6Yw=="));
  EXPECT_FALSE(bearer_token("Bearer "));
  // The scheme needs a space after it; with none, "Bearerabc" is no bearer header.
  EXPECT_FALSE(bearer_token("Bearerabc"));
}

TEST(RequestArguments, AcceptsOnlyAJsonArray) {
  EXPECT_EQ(parse_arguments("[]"), Json::array());
  const Json args = parse_arguments(R"([{"username":"ana","password":"x"}, 2, null])");
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0]["username"], "ana");

  struct Case {
    std::string body;
    const char* message;
  };
  // Failures map to three fixed messages: bad syntax or encoding, valid JSON that is not an array,
  // and nesting past the depth limit.
  const std::vector<Case> refused = {
      {"", kMalformedJson},
      {"[1,", kMalformedJson},
      {"[1] [2]", kMalformedJson},
      {"[\"\xff\"]", kMalformedJson},     // not UTF-8
      {"[\"\\ud800\"]", kMalformedJson},  // a lone surrogate
      {"{\"username\":\"ana\"}", kNotAnArray},
      {"\"text\"", kNotAnArray},
      {"null", kNotAnArray},
      {std::string(40, '[') + std::string(40, ']'), kTooDeep},
  };
  for (const auto& c : refused) {
    try {
      parse_arguments(c.body);
      ADD_FAILURE() << "accepted " << c.body;
    } catch (const OpError& e) {
      EXPECT_EQ(e.status(), 400) << c.body;
      EXPECT_STREQ(e.what(), c.message) << c.body;
    }
  }
  // Nesting up to the limit is fine: a project's steps sit three levels down.
  EXPECT_NO_THROW(parse_arguments(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')));
}

// Feeds the text to a parser with the server's limits; the error it stops with.
boost::beast::error_code parse_with_limits(const std::string& text, bool* header_done = nullptr) {
  RequestParser parser;
  apply_limits(parser);
  // Eager parsing keeps put consuming past the header in one call, so the body limit is reached
  // here rather than after a stop at the header.
  parser.eager(true);
  boost::beast::error_code ec;
  std::size_t used = 0;
  while (used < text.size() && !ec && !parser.is_done()) {
    const std::size_t n = parser.put(boost::asio::buffer(text.data() + used, text.size() - used), ec);
    // A put that takes no bytes and reports no error wants more input than exists; breaking here
    // keeps the loop from spinning.
    if (n == 0 && !ec) break;
    used += n;
  }
  if (header_done) *header_done = parser.is_header_done();
  return ec;
}

TEST(RequestLimits, ABodyOverOneMebibyteIsRefusedFromItsHeader) {
  const std::string over =
      "POST /api/v1/createProject HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(kBodyLimit + 1) +
      "\r\n\r\n";
  // The Content-Length alone is enough for the parser to stop with body_limit.
  EXPECT_EQ(parse_with_limits(over), bh::error::body_limit);  // no byte of the body was sent

  const std::string body(kBodyLimit, ' ');
  const std::string at_limit =
      "POST /api/v1/createProject HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
      body;
  // A body of exactly kBodyLimit bytes is accepted, so the limit is inclusive.
  EXPECT_FALSE(parse_with_limits(at_limit));
}

TEST(RequestLimits, AChunkedBodyStopsAtTheLimitToo) {
  std::string text = "POST /api/v1/createProject HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::string chunk(64 * 1024, 'a');
  // Each chunk's size line "10000" is 65536 in hex and matches the chunk's length. Chunks are
  // appended while sent is at most kBodyLimit, so the total always passes the limit. The stream
  // has no final zero chunk, because parsing stops first.
  for (std::size_t sent = 0; sent <= kBodyLimit; sent += chunk.size()) text += "10000\r\n" + chunk + "\r\n";
  EXPECT_EQ(parse_with_limits(text), bh::error::body_limit);
}

TEST(RequestLimits, OversizedHeadersAreRefused) {
  const std::string text =
      "GET /api/v1/health HTTP/1.1\r\nHost: x\r\nX-Filler: " + std::string(kHeaderLimit, 'x') + "\r\n\r\n";
  EXPECT_EQ(parse_with_limits(text), bh::error::header_limit);
}

TEST(Responses, ErrorBodiesAreJsonWithTheMessage) {
  EXPECT_EQ(error_json("Projeto não encontrado"), R"({"error":"Projeto não encontrado"})");
  // Quotes and the newline come back escaped, so the body stays valid JSON.
  EXPECT_EQ(error_json("a \"quoted\"\nline"), R"({"error":"a \"quoted\"\nline"})");
  const Response res = json_response(404, error_json("x"), 11, true);
  EXPECT_EQ(res.result_int(), 404u);
  EXPECT_EQ(res[bh::field::content_type], "application/json; charset=utf-8");
  EXPECT_EQ(res[bh::field::content_length], std::to_string(res.body().size()));
}

}  // namespace
}  // namespace obrivo::server::http
