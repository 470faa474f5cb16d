// A small resource table built in memory for tests.
#pragma once

#include <brotli/encode.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "resource_table.hpp"

namespace obrivo::fixtures {

// Serves test files through the ResourceTable interface in Brotli-compressed form, keeping each
// entry's raw size alongside its compressed bytes.
class FixtureTable final : public ResourceTable {
 public:
  FixtureTable(std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [path, text] : files) {
      paths_.push_back(path);
      std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
      std::vector<unsigned char> out(size);
      BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                            reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
      // The compressor writes the length it produced back into size, so the buffer is trimmed to
      // it.
      out.resize(size);
      blobs_.push_back(std::move(out));
      raw_sizes_.push_back(text.size());
    }
    // Entries are made in a second pass, after paths_ and blobs_ stop growing, because they point
    // into those vectors' elements.
    for (std::size_t i = 0; i < paths_.size(); ++i)
      entries_.push_back({paths_[i], blobs_[i].data(), blobs_[i].size(), raw_sizes_[i]});
  }

  // Linear search: the first match wins for a repeated path, and an absent path gives nullptr.
  const ResourceEntry* find(std::string_view path) const override {
    ++lookups;
    for (const auto& e : entries_)
      if (e.path == path) return &e;
    return nullptr;
  }
  std::span<const ResourceEntry> entries() const override { return entries_; }
  // Counts find calls so a test can see how often the table was consulted; mutable because find is
  // const.
  mutable int lookups = 0;

 private:
  std::vector<std::string> paths_;
  std::vector<std::vector<unsigned char>> blobs_;
  std::vector<std::size_t> raw_sizes_;
  std::vector<ResourceEntry> entries_;
};

}  // namespace obrivo::fixtures
