/*
 * Checks how the host answers page requests from a table of built-in resources. A decoded request
 * path is looked up exactly, then with ".html" appended, then with "/index.html" appended. Any
 * other request gets the page shell "/index.html", or 404 when the table has none. Addresses are
 * cut down to their decoded path first. Each answer decodes its entry into its own buffer and
 * checks it against the recorded size, and the content type follows the file's extension. Small
 * fixture tables exercise these rules, and the built-in table is checked for decoding and lookup.
 */
#include "resources.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content_type.hpp"
#include "fixture_table.hpp"

namespace obrivo {
namespace {

// A body unlike every other entry's, so a case that expects it proves the answer fell back to the
// shell.
const std::string kShell = "<!doctype html><div id=\"app\"></div>";

// One entry per rule: the shell, a file under a folder, a page reached without ".html", a folder
// index, a root file, and a name with a space that only a decoded "%20" reaches.
fixtures::FixtureTable make_table() {
  return fixtures::FixtureTable({
      {"/index.html", kShell},
      {"/assets/index-abc.js", "export const x = 1;"},
      {"/docs.html", "docs page"},
      {"/guide/index.html", "guide index"},
      {"/obrivo.svg", "<svg/>"},
      {"/a b.png", "spaced"},
  });
}

// Copies the body's bytes into a string so it compares with plain text.
std::string body_text(const Response& r) { return {r.body.begin(), r.body.end()}; }

struct PathCase {
  std::string request;
  std::string served;  // the body expected
};

class RequestPaths : public ::testing::TestWithParam<PathCase> {};

// Every case expects 200: with a shell in the table, no path, however malformed, ends in an error.
TEST_P(RequestPaths, AnswersFromTheTableOrFallsBackToTheShell) {
  auto table = make_table();
  // Decoding happens before the lookup, so "/%6fbrivo.svg" is looked up as "/obrivo.svg" and
  // "%2e%2e" arrives as "..".
  Response r = answer_request(table, percent_decode(GetParam().request));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(body_text(r), GetParam().served);
}

// Traced: "/docs" misses, then "/docs.html" hits; "/guide" reaches "/guide/index.html" but
// "/guide/" gets the shell. Paths with "..", a doubled slash, a NUL before a second extension, bad
// escapes, no leading slash or 100000 letters also get the shell rather than a file.
INSTANTIATE_TEST_SUITE_P(
    Paths, RequestPaths,
    ::testing::Values(PathCase{"", kShell}, PathCase{"/", kShell}, PathCase{"/index.html", kShell},
                      PathCase{"index.html", kShell}, PathCase{"/projetos", kShell},
                      PathCase{"/assets/index-abc.js", "export const x = 1;"}, PathCase{"/docs", "docs page"},
                      PathCase{"/guide", "guide index"}, PathCase{"/guide/", kShell}, PathCase{"/obrivo.svg", "<svg/>"},
                      PathCase{"/a%20b.png", "spaced"}, PathCase{"/%6fbrivo.svg", "<svg/>"},
                      PathCase{"/../index.html", kShell}, PathCase{"/assets/../obrivo.svg", kShell},
                      PathCase{"/%2e%2e/%2e%2e/etc/passwd", kShell}, PathCase{"//obrivo.svg", kShell},
                      PathCase{"/obrivo.svg%00.png", kShell}, PathCase{std::string("/obrivo.svg\0x", 13), kShell},
                      PathCase{"/%zz%", kShell}, PathCase{"/" + std::string(100000, 'a'), kShell}));

TEST(RequestFallbacks, LogsEachMissInOrder) {
  auto table = make_table();
  std::vector<std::string> misses;
  // The callback gets each miss as a string_view; the test copies it into a string to keep it past
  // the call.
  const ResourceEntry* e = resolve_request(table, "/projetos", [&](std::string_view m) { misses.emplace_back(m); });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->path, "/index.html");
  // Three misses, in order: the path itself, then with ".html", then with "/index.html". The shell
  // that then answers is not logged as one.
  EXPECT_EQ(misses, (std::vector<std::string>{"/projetos", "/projetos.html", "/projetos/index.html"}));
}

// With no "/index.html" in the table, a miss has nothing to fall back to and is answered 404.
TEST(RequestFallbacks, NotFoundWithoutAPageShell) {
  fixtures::FixtureTable table({{"/obrivo.svg", "<svg/>"}});
  EXPECT_EQ(answer_request(table, "/missing").status, 404);
  EXPECT_EQ(answer_request(table, "/obrivo.svg").status, 200);
}

// The scheme and host go, and the address is cut at whichever of '?' or '#' comes first. Only then
// is the rest decoded, so "%3F" stays in the path. An empty path becomes "/", and an escape that
// is not two hex digits stays as written.
TEST(RequestAddresses, GiveTheDecodedPathWithoutQueryOrFragment) {
  struct Case {
    const char* uri;
    const char* path;
  };
  for (auto [uri, path] : {
           Case{"obrivo://localhost/a/b?c", "/a/b"},
           Case{"obrivo://localhost/assets/index-abc.js", "/assets/index-abc.js"},
           Case{"obrivo://localhost/a%20b.png#top", "/a b.png"},
           Case{"obrivo://localhost/p?q=1#f", "/p"},
           Case{"obrivo://localhost/p#f?q", "/p"},
           Case{"obrivo://localhost/", "/"},
           Case{"obrivo://localhost", "/"},
           // A slash in the query or the fragment is not the path's.
           Case{"obrivo://localhost?next=/admin", "/"},
           Case{"obrivo://localhost#/projetos", "/"},
           Case{"obrivo://localhost/%3Fnot-a-query", "/?not-a-query"},
           Case{"obrivo://localhost/%zz", "/%zz"},
           Case{"/already/a/path?x", "/already/a/path"},
       })
    EXPECT_EQ(request_path_of(uri), path) << uri;
}

// A query such as "?v=2" or a fragment such as "#intro" does not change which entry answers.
TEST(RequestAddresses, AnswerTheTableAsTheirPathDoes) {
  auto table = make_table();
  EXPECT_EQ(body_text(answer_request(table, request_path_of("obrivo://localhost/a%20b.png?v=2"))), "spaced");
  EXPECT_EQ(body_text(answer_request(table, request_path_of("obrivo://localhost/docs#intro"))), "docs page");
}

// Covers 200 and 404 from real answers, and 500 directly.
TEST(ReasonPhrases, NameEachStatusTheSchemeAnswers) {
  auto table = make_table();
  fixtures::FixtureTable shellless({{"/obrivo.svg", "<svg/>"}});
  EXPECT_EQ(reason_phrase(answer_request(table, "/docs").status), "OK");
  EXPECT_EQ(reason_phrase(answer_request(shellless, "/missing").status), "Not Found");
  EXPECT_EQ(reason_phrase(500), "Internal Server Error");
}

// Large binary data with zero bytes must round-trip exactly, and two answers for one entry must
// hold equal bytes in distinct buffers.
TEST(Decoding, EachRequestDecodesIntoAFreshIdenticalBuffer) {
  std::string picture(300000, '\0');
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 7919) % 251);
  fixtures::FixtureTable table({{"/index.html", kShell}, {"/slide.png", picture}});
  Response first = answer_request(table, "/slide.png");
  Response second = answer_request(table, "/slide.png");
  EXPECT_EQ(body_text(first), picture);
  EXPECT_EQ(first.body, second.body);
  EXPECT_NE(first.body.data(), second.body.data());
  EXPECT_EQ(first.content_type, "image/png");
}

TEST(Decoding, RejectsCorruptOrMisSizedData) {
  auto table = make_table();
  // A copy, so the size edits below leave the table's entry alone.
  ResourceEntry entry = *table.find("/index.html");
  ResourceEntry wrong_size = entry;
  // The decoded size must match exactly: one byte short fails as surely as one byte over.
  wrong_size.raw_size -= 1;
  EXPECT_FALSE(decode(wrong_size));
  ResourceEntry too_big = entry;
  too_big.raw_size += 1;
  EXPECT_FALSE(decode(too_big));
  const unsigned char garbage[] = {0xff, 0xfe, 0x00, 0x13, 0x37};
  // Bytes that are not valid stored data fail.
  EXPECT_FALSE(decode(ResourceEntry{"/x", garbage, sizeof garbage, 10}));
  ResourceEntry truncated = entry;
  // Halving the stored size cuts the data short, which fails too.
  truncated.size /= 2;
  EXPECT_FALSE(decode(truncated));
}

// Each entry must be found by its own path as that very entry, which fails if two entries share a
// path. Each must also decode to exactly raw_size bytes.
TEST(BuiltinTable, EveryEntryDecodesToItsRecordedSize) {
  const ResourceTable& table = builtin_resources();
  ASSERT_NE(table.find("/index.html"), nullptr);
  for (const auto& e : table.entries()) {
    SCOPED_TRACE(std::string(e.path));
    EXPECT_EQ(table.find(e.path), &e);
    auto body = decode(e);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->size(), e.raw_size);
  }
}

// The shell served at "/" must name its script under "/assets/", and that script must answer 200
// as JavaScript.
TEST(BuiltinTable, ServesTheShellScriptAsAModuleScript) {
  const ResourceTable& table = builtin_resources();
  Response shell = answer_request(table, "/");
  ASSERT_EQ(shell.status, 200);
  EXPECT_EQ(shell.content_type, "text/html");
  std::string html = body_text(shell);
  EXPECT_NE(html.find("<div id=\"app\"></div>"), std::string::npos);
  auto at = html.find("src=\"/assets/");
  ASSERT_NE(at, std::string::npos);
  // The 5 skips 'src="'; for 'src="/assets/index-abc.js"' the substring runs from the slash to the
  // closing quote.
  std::string script = html.substr(at + 5, html.find('"', at + 5) - (at + 5));
  Response js = answer_request(table, script);
  EXPECT_EQ(js.status, 200);
  EXPECT_EQ(js.content_type, "text/javascript");
}

// No case folding, no near matches, no trailing NUL and no empty path.
TEST(BuiltinTable, LookupNeedsTheExactPath) {
  const ResourceTable& table = builtin_resources();
  EXPECT_EQ(table.find("/index.htm"), nullptr);
  EXPECT_EQ(table.find("/INDEX.HTML"), nullptr);
  // Twelve characters: "/index.html" plus a NUL, which must not match.
  EXPECT_EQ(table.find(std::string_view("/index.html\0", 12)), nullptr);
  EXPECT_EQ(table.find(""), nullptr);
}

struct TypeCase {
  const char* path;
  const char* type;
};
class ContentTypes : public ::testing::TestWithParam<TypeCase> {};
// Only the last name's extension counts, in any letter case: "/UPPER.PNG" is a PNG. "/noext" and
// "/dir.js/file", whose dot is in a folder name, are octet streams.
TEST_P(ContentTypes, FollowTheExtension) { EXPECT_EQ(content_type_for(GetParam().path), GetParam().type); }
INSTANTIATE_TEST_SUITE_P(
    Kinds, ContentTypes,
    ::testing::Values(TypeCase{"/index.html", "text/html"}, TypeCase{"/assets/index-X.js", "text/javascript"},
                      TypeCase{"/assets/index-X.css", "text/css"}, TypeCase{"/obrivo.svg", "image/svg+xml"},
                      TypeCase{"/login_example.png", "image/png"}, TypeCase{"/assets/f.woff2", "font/woff2"},
                      TypeCase{"/assets/f.woff", "font/woff"}, TypeCase{"/assets/f.ttf", "font/ttf"},
                      TypeCase{"/assets/f.eot", "application/vnd.ms-fontobject"},
                      TypeCase{"/assets/f.svg", "image/svg+xml"}, TypeCase{"/manual/README.md", "text/markdown"},
                      TypeCase{"/UPPER.PNG", "image/png"}, TypeCase{"/noext", "application/octet-stream"},
                      TypeCase{"/dir.js/file", "application/octet-stream"}));

}  // namespace
}  // namespace obrivo
