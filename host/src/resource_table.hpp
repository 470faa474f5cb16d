// The table of built-in resources. Its contents are generated at build time
// from the page's build output: Brotli-compressed bytes, looked up through a
// perfect hash of the absolute paths.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace obrivo {

struct ResourceEntry {
  std::string_view path;  // absolute, beginning with "/"
  const unsigned char* data;
  std::size_t size;      // compressed
  std::size_t raw_size;  // decompressed
};

class ResourceTable {
 public:
  virtual ~ResourceTable() = default;
  virtual const ResourceEntry* find(std::string_view path) const = 0;
  virtual std::span<const ResourceEntry> entries() const = 0;
};

// The table compiled into this executable.
const ResourceTable& builtin_resources();

}  // namespace obrivo
