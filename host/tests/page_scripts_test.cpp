/*
 * Tests the JavaScript sources the host adds to the page and the message framing between page and
 * host. Each script must begin with an origin guard before it touches any channel. The admin
 * password and last-close flag appear in the bridge only when given. document_start_scripts is
 * checked for which scripts it yields per engine and their script worlds. Further cases cover
 * splitting "handler\ntext" messages and "id\nmessage" frames, origin_of, and navigation_for's
 * choice between allowing, ignoring and opening outside.
 */
#include "page_scripts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "json.hpp"
#include "page_origin.hpp"
#include "window_theme.hpp"

namespace obrivo {
namespace {

constexpr std::string_view kOrigin = "obrivo://localhost";

TEST(BridgeScript, HandsTheAdminPasswordOverAsAJsonString) {
  // A quote, apostrophe, backslash, </script> and U+2028, each of which must come out escaped
  // inside the JSON string literal.
  std::string password = "p\"w'\\</script>\xE2\x80\xA8";
  std::string s = bridge_script(password, kOrigin);
  EXPECT_NE(
      s.find(
          R"(Object.defineProperty(bridge, 'adminPassword', { value: "p\"w'\\\u003c/script>\u2028", enumerable: true, configurable: true)"),
      std::string::npos)
      << s;
}

TEST(BridgeScript, CarriesNoPasswordWhenNoneIsSet) {
  EXPECT_EQ(bridge_script(std::nullopt, kOrigin).find("adminPassword"), std::string::npos);
}

TEST(BridgeScript, SaysTheLastCloseWasUnconfirmedOnlyWhenItWas) {
  const std::string told = bridge_script(std::nullopt, kOrigin, true);
  const auto flag = told.find("Object.defineProperty(bridge, 'lastCloseUnconfirmed', { value: true");
  ASSERT_NE(flag, std::string::npos) << told;
  // A property defined after this throws, and the bridge is never made.
  EXPECT_LT(flag, told.find("Object.preventExtensions(bridge)"));
  // Called without the third argument, the script leaves the property out entirely rather than
  // setting it to false.
  EXPECT_EQ(bridge_script(std::nullopt, kOrigin).find("lastCloseUnconfirmed"), std::string::npos);
}

TEST(BridgeScripts, StopFirstOnAnyOtherOrigin) {
  for (const std::string& s :
       {bridge_script("x", kOrigin), relay_script(kOrigin), theme_watch_script(kOrigin, "quadrilo:theme"),
        relay_script(kOrigin, WebEngine::WebView2), theme_watch_script(kOrigin, "quadrilo:theme", WebEngine::WebView2),
        storage_guard_script(kOrigin)}) {
    // The guard compares the page's protocol and host with the JSON-quoted origin and returns
    // before any other statement runs.
    auto guard = s.find("if (location.protocol + '//' + location.host !== \"obrivo://localhost\") return;");
    ASSERT_NE(guard, std::string::npos) << s;
    // A channel a script does not use gives npos, the largest value, so the ordering check still
    // passes for it.
    for (const char* channel : {"messageHandlers", "chrome.webview", "__OBRIVO__", "Storage.prototype"})
      EXPECT_LT(guard, s.find(channel)) << channel << " in " << s;
  }
}

TEST(WebView2Scripts, PostToTheirHandlerByName) {
  // On WebView2 the scripts share one postMessage channel, so each message starts with its handler
  // name and a line break.
  EXPECT_NE(relay_script(kOrigin, WebEngine::WebView2).find(R"(window.chrome.webview.postMessage("obrivo\n" + text))"),
            std::string::npos);
  EXPECT_NE(theme_watch_script(kOrigin, "k", WebEngine::WebView2)
                .find(R"(window.chrome.webview.postMessage("obrivoTheme\n" + text))"),
            std::string::npos);
  // The WebView2 relay never falls back to WebKit's messageHandlers channel.
  EXPECT_EQ(relay_script(kOrigin, WebEngine::WebView2).find("messageHandlers"), std::string::npos);
  EXPECT_NE(
      page_settle_script(WebEngine::WebView2).find(R"(window.chrome.webview.postMessage("obrivoClose\n" + text))"),
      std::string::npos);
}

TEST(PostedMessage, SplitsTheHandlerFromItsText) {
  struct Case {
    std::string message;
    bool valid;
    std::string handler;
    std::string text;
  };
  for (const auto& [message, valid, handler, text] :
       {Case{"obrivo\n7\n{\"command\":\"app:name\"}", true, "obrivo", "7\n{\"command\":\"app:name\"}"},
        Case{"obrivoTheme\n- dark", true, "obrivoTheme", "- dark"}, Case{"obrivo\n", true, "obrivo", ""},
        Case{"obrivo", false, "", ""}, Case{"\nobrivo", false, "", ""}, Case{"", false, "", ""}}) {
    // The handler runs up to the first break and must be non-empty; a message without a break is
    // refused, while empty text after the break is allowed.
    auto posted = parse_posted_message(message);
    ASSERT_EQ(posted.has_value(), valid) << message;
    if (!posted) continue;
    EXPECT_EQ(posted->handler, handler);
    EXPECT_EQ(posted->text, text);
  }
}

TEST(FramedRequest, SplitsTheIdFromTheMessageAtTheFirstBreak) {
  struct Case {
    std::string text;
    bool valid;
    std::string id;
    std::string message;
  };
  // Only the first break splits, so breaks inside the JSON message stay in it; an empty id or a
  // missing break is refused.
  for (const auto& [text, valid, id, message] : {
           Case{"7\n{\"command\":\"app:name\"}", true, "7", R"({"command":"app:name"})"},
           Case{"12\n{\"args\":{\"text\":\"a\nb\"}}", true, "12", "{\"args\":{\"text\":\"a\nb\"}}"},
           Case{"3\n", true, "3", ""},
           Case{"\n{}", false, "", ""},
           Case{"{}", false, "", ""},
           Case{"", false, "", ""},
       }) {
    auto request = parse_framed_request(text);
    ASSERT_EQ(request.has_value(), valid) << text;
    if (!request) continue;
    EXPECT_EQ(request->id, id);
    EXPECT_EQ(request->message, message);
  }
}

TEST(FramedRequest, TheReplyCarriesTheRequestsIdBack) {
  // As WebView2 carries it: the handler's name, then the relay's frame.
  auto posted = parse_posted_message("obrivo\n41\n{\"command\":\"app:name\",\"args\":{}}");
  ASSERT_TRUE(posted);
  ASSERT_EQ(posted->handler, kBridgeHandler);
  auto request = parse_framed_request(posted->text);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->message, R"({"command":"app:name","args":{}})");
  // framed_reply gives a reply the same id-break-text shape as a request, which is why
  // parse_framed_request can read the id back from it.
  const std::string reply = framed_reply(request->id, R"({"ok":true,"value":"x"})");
  EXPECT_EQ(reply, "41\n{\"ok\":true,\"value\":\"x\"}");
  // The relay's reading of it: the id up to the first break, the reply after.
  auto back = parse_framed_request(reply);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, "41");
}

TEST(AdminPassword, IsTheVariablesValueUnlessUnsetOrEmpty) {
  // Unset and empty both mean no password; any other value, even one space, is kept byte for byte.
  EXPECT_EQ(admin_password_from(nullptr), std::nullopt);
  EXPECT_EQ(admin_password_from(""), std::nullopt);
  EXPECT_EQ(admin_password_from("s3cr\xC3\xAAt o"), "s3cr\xC3\xAAt o");
  EXPECT_EQ(admin_password_from(" "), " ");
}

// Which script each added script is, by what only it holds.
std::string kind_of(const std::string& source) {
  if (source.find("_blank") != std::string::npos) return "links";  // it calls the bridge
  if (source.find("__OBRIVO__") != std::string::npos) return "bridge";
  if (source.find(kRequestEvent) != std::string::npos) return "relay";
  if (source.find("obrivoTheme") != std::string::npos) return "theme";
  if (source.find("Storage.prototype") != std::string::npos) return "storage";
  // "?" marks a script that no marker matches, which makes the expectations below fail for it.
  return "?";
}

TEST(DocumentStartScripts, EveryScriptOnceInItsWorld) {
  struct Case {
    WebEngine engine;
    std::vector<std::pair<std::string, std::string_view>> scripts;  // kind, world
  };
  // WebKit runs the relay and theme scripts in their own named worlds and the rest in the page's
  // world, named by an empty string; WebView2 puts all five in the page's world. Order is compared
  // too.
  for (const auto& [engine, expected] : {
           Case{WebEngine::WebKit,
                {{"relay", kBridgeWorld}, {"bridge", ""}, {"theme", kThemeWorld}, {"links", ""}, {"storage", ""}}},
           Case{WebEngine::WebView2, {{"relay", ""}, {"bridge", ""}, {"theme", ""}, {"links", ""}, {"storage", ""}}},
       }) {
    std::vector<std::pair<std::string, std::string_view>> found;
    // The settings are the origin, no password and no unconfirmed close.
    for (const PageScript& script : document_start_scripts({std::string(kOrigin), std::nullopt, false}, engine))
      found.emplace_back(kind_of(script.source), script.world);
    EXPECT_EQ(found, expected) << (engine == WebEngine::WebKit ? "WebKit" : "WebView2");
  }
}

TEST(DocumentStartScripts, TakeTheSettingsAndTheEngine) {
  // A non-default origin with a port shows each guard takes its origin from the settings; the
  // password and flag must reach the bridge.
  const PageSettings settings{"obrivo://elsewhere:8", "pw", true};
  for (WebEngine engine : {WebEngine::WebKit, WebEngine::WebView2}) {
    const bool webkit = engine == WebEngine::WebKit;
    for (const PageScript& script : document_start_scripts(settings, engine)) {
      const std::string kind = kind_of(script.source);
      // The links script is not expected to carry the origin guard text.
      if (kind != "links") {
        EXPECT_NE(script.source.find(R"(!== "obrivo://elsewhere:8") return;)"), std::string::npos) << kind;
      }
      if (kind == "bridge") {
        EXPECT_NE(script.source.find("'adminPassword', { value: \"pw\""), std::string::npos);
        EXPECT_NE(script.source.find("'lastCloseUnconfirmed', { value: true"), std::string::npos);
      }
      if (kind == "relay" || kind == "theme") {
        // On WebKit the relay and theme scripts use messageHandlers and never chrome.webview; on
        // WebView2 the reverse holds.
        EXPECT_EQ(script.source.find("chrome.webview") == std::string::npos, webkit) << kind;
        EXPECT_EQ(script.source.find("messageHandlers") == std::string::npos, !webkit) << kind;
      }
      if (kind == "theme") {
        // The theme key is embedded as a JSON-quoted string.
        EXPECT_NE(script.source.find(json::quote(kThemeKey)), std::string::npos);
      }
    }
  }
}

TEST(Origin, OfUrls) {
  struct Case {
    const char* url;
    const char* origin;
  };
  // origin_of lowercases scheme and host, drops path, query and fragment but keeps the port, and
  // takes a blob URL's inner origin. It gives an empty string for userinfo, about:, data:, empty
  // input and a missing scheme.
  for (auto [url, origin] :
       {Case{"obrivo://localhost/index.html", "obrivo://localhost"}, Case{"OBRIVO://LocalHost", "obrivo://localhost"},
        Case{"http://localhost:1420/x?y#z", "http://localhost:1420"},
        Case{"blob:obrivo://localhost/1234", "obrivo://localhost"}, Case{"obrivo://localhost@evil.example/", ""},
        Case{"about:blank", ""}, Case{"data:text/html,x", ""}, Case{"", ""}, Case{"://x", ""}})
    EXPECT_EQ(origin_of(url), origin) << url;
}

TEST(Origin, NavigationsOfTheWindow) {
  struct Case {
    const char* url;
    bool link;
    Navigation expected;
  };
  // Same-origin pages and about:blank, about:srcdoc and data: documents load. Other origins are
  // ignored unless reached by a link, when http(s) and mailto addresses open outside; file: and
  // javascript: stay ignored either way.
  for (auto [url, link, expected] : {
           Case{"obrivo://localhost/projetos", false, Navigation::Allow},
           Case{"about:blank", false, Navigation::Allow},
           Case{"about:srcdoc", false, Navigation::Allow},
           Case{"data:text/html,<p>x", false, Navigation::Allow},
           Case{"obrivo://localhost.evil/", false, Navigation::Ignore},
           Case{"http://127.0.0.1:8000/", false, Navigation::Ignore},
           Case{"https://example.com/", true, Navigation::OpenOutside},
           Case{"mailto:a@b.c", true, Navigation::OpenOutside},
           Case{"file:///etc/passwd", true, Navigation::Ignore},
           Case{"file:///etc/passwd", false, Navigation::Ignore},
           Case{"javascript:alert(1)", true, Navigation::Ignore},
       })
    EXPECT_EQ(navigation_for(url, kOrigin, link), expected) << url;
  // With an empty expected origin nothing matches, so even the app's own URL is ignored.
  EXPECT_EQ(navigation_for("obrivo://localhost/", "", false), Navigation::Ignore);
}

}  // namespace
}  // namespace obrivo
