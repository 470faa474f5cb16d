/*
 * Turns a web view request address into a path, finds the table entry answering it, and
 * decompresses that entry into a response. answer_request runs resolve_request and then decode. A
 * Response starts at 404, so a missing entry leaves that status, and a failed decode sets 500.
 */
#include "resources.hpp"

#include <brotli/decode.h>

#include "content_type.hpp"

namespace obrivo {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Paths longer than any sensible resource path are not looked up at all.
constexpr std::size_t kMaxPath = 4096;

}  // namespace

std::string percent_decode(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Decodes only when two hex digits follow: "%41" becomes "A", while "%zz" or a trailing "%2"
    // is copied as it is.
    if (path[i] == '%' && i + 2 < path.size() && hex_value(path[i + 1]) >= 0 && hex_value(path[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(path[i + 1]) * 16 + hex_value(path[i + 2]));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

std::string request_path_of(std::string_view uri) {
  std::size_t start = 0;
  if (const std::size_t scheme = uri.find("://"); scheme != std::string_view::npos) {
    // The authority ends at the path, the query or the fragment.
    start = uri.find_first_of("/?#", scheme + 3);
    if (start == std::string_view::npos || uri[start] != '/') return "/";
  }
  const std::string_view path = uri.substr(start, uri.find_first_of("?#", start) - start);
  if (path.empty()) return "/";
  return percent_decode(path);
}

std::string_view reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    default: return "Internal Server Error";
  }
}

const ResourceEntry* resolve_request(const ResourceTable& table, std::string_view request_path,
                                     const MissLog& on_miss) {
  // A path over kMaxPath is treated as empty, so it resolves like the root, to "/index.html".
  std::string path(request_path.size() > kMaxPath ? std::string_view() : request_path);
  if (path.empty()) path = "index.html";
  if (path.front() == '/') path.erase(0, 1);
  const std::string absolute = "/" + path;
  // For "/docs" this tries "/docs", "/docs.html", "/docs/index.html" and then the shell
  // "/index.html". An empty path tries "/index.html" first and last.
  const std::string candidates[] = {absolute, absolute + ".html", absolute + "/index.html", "/index.html"};
  for (const auto& candidate : candidates) {
    if (const ResourceEntry* entry = table.find(candidate)) return entry;
    if (on_miss) on_miss(candidate);
  }
  return nullptr;
}

std::optional<std::vector<std::uint8_t>> decode(const ResourceEntry& entry) {
  // One spare byte: a stream longer than recorded then fails instead of fitting.
  std::vector<std::uint8_t> out(entry.raw_size + 1);
  std::size_t decoded = out.size();
  // decoded goes in as the buffer's size and comes out as the number of bytes written. Only an
  // exact match with raw_size counts as success.
  if (BrotliDecoderDecompress(entry.size, entry.data, &decoded, out.data()) != BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != entry.raw_size)
    return std::nullopt;
  out.resize(decoded);
  return out;
}

Response answer_request(const ResourceTable& table, std::string_view request_path, const MissLog& on_miss) {
  Response response;
  const ResourceEntry* entry = resolve_request(table, request_path, on_miss);
  if (!entry) return response;
  auto body = decode(*entry);
  if (!body) {
    response.status = 500;
    return response;
  }
  response.status = 200;
  response.content_type = content_type_for(entry->path);
  response.body = std::move(*body);
  return response;
}

}  // namespace obrivo
