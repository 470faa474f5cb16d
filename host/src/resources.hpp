// Answering the web view's requests from the resource table.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resource_table.hpp"

namespace obrivo {

// Percent-decodes a request path; malformed escapes stay as they are.
std::string percent_decode(std::string_view path);

// The request path of an address of the scheme, percent-decoded, without its
// query or fragment: "obrivo://localhost/a%20b?c#d" -> "/a b"; "/" when the
// address has no path.
std::string request_path_of(std::string_view uri);

// Finds the entry answering a request path: the path itself, then with
// ".html", then with "/index.html", then the page shell. Each miss is passed
// to on_miss. Null when not even the page shell is in the table.
using MissLog = std::function<void(std::string_view)>;
const ResourceEntry* resolve_request(const ResourceTable& table, std::string_view request_path,
                                     const MissLog& on_miss = {});

// Decompresses an entry into a fresh buffer; nullopt when the bytes are not
// valid Brotli or do not have the recorded size.
std::optional<std::vector<std::uint8_t>> decode(const ResourceEntry& entry);

struct Response {
  int status = 404;
  std::string_view content_type;
  std::vector<std::uint8_t> body;
};

// The reason phrase the scheme answers a status with.
std::string_view reason_phrase(int status);

// The whole answer to one request.
Response answer_request(const ResourceTable& table, std::string_view request_path, const MissLog& on_miss = {});

}  // namespace obrivo
