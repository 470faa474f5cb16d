// Feeds arbitrary bytes to the request-path lookup and to the bridge's
// message handling; sanitizers report any memory or undefined-behaviour fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "commands.hpp"
#include "resources.hpp"

namespace {

class NullShell final : public obrivo::Shell {
 public:
  std::string window_title() override { return "Obrivo"; }
  std::pair<int, int> inner_size() override { return {1280, 800}; }
  obrivo::Result<> open_url(const std::string&) override { return {}; }
  obrivo::Result<> reveal_item(const std::string&) override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto& table = obrivo::builtin_resources();
  auto response = obrivo::answer_request(table, obrivo::percent_decode(input));
  // Whatever the path, the answer comes from the table: the page shell at worst.
  if (response.status != 200) __builtin_trap();

  static const obrivo::AllowList allow = obrivo::main_window_allow_list();
  NullShell shell;
  obrivo::Reply reply = obrivo::handle_message(input, allow, shell);
  (void)reply.to_json();
  if (auto parsed = obrivo::json::parse(input)) {
    auto again = obrivo::json::parse(obrivo::json::write(*parsed));
    if (!again) __builtin_trap();
  }
  return 0;
}
