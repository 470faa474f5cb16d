/*
 * Runs the import and export commands. Import checks the file's size and reads the whole file into
 * memory before touching the database. Export writes next to the target and renames the result
 * over it. Both go through with_migrated_database, so the schema is current and any exception from
 * the transfer code becomes an exit status there.
 */
#include "app/subcommands.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/startup.hpp"

#if __has_include("transfer/transfer.hpp")
#include "transfer/transfer.hpp"
// Set only when the transfer header can be included; it decides whether run_import and run_export
// are defined in this file.
#define OBRIVO_HAS_TRANSFER 1
#endif

namespace obrivo::server::app {

namespace {

// 64 MiB, which is 67,108,864 bytes, the largest import file accepted.
constexpr std::uintmax_t kMaxDocumentBytes = 64ull * 1024 * 1024;

}  // namespace

#ifdef OBRIVO_HAS_TRANSFER
void run_import(pqxx::connection& conn, const std::string& json_text) { import_document(conn, json_text); }
std::string run_export(pqxx::connection& conn) { return export_document(conn); }
#endif

int import_command(const config::Config& config, const std::string& file) {
  std::error_code ec;
  // The size is checked first, so an oversize file is refused without reading it. The error_code
  // form reports a missing file without throwing.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    std::cerr << "obrivo-server: cannot read " << file << ": " << ec.message() << std::endl;
    return 1;
  }
  if (size > kMaxDocumentBytes) {
    std::cerr << "obrivo-server: " << file << " is larger than 64 MiB" << std::endl;
    return 1;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed open leaves in's failbit set, which is caught here before any database work.
  if (!in) {
    std::cerr << "obrivo-server: cannot read " << file << std::endl;
    return 1;
  }
  return with_migrated_database(config, [&](pqxx::connection& conn) {
    run_import(conn, text.str());
    std::cout << "imported " << file << std::endl;
    return 0;
  });
}

int export_command(const config::Config& config, const std::string& file) {
  return with_migrated_database(config, [&](pqxx::connection& conn) {
    const std::string document = run_export(conn);
    // The document is written to file.partial and then renamed, so a failed write never leaves a
    // half-written file under the target name.
    const std::string partial = file + ".partial";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out << document;
      out.close();
      // Checked after close, so bytes that fail to flush are also caught. The throw reaches
      // with_migrated_database and becomes kExitFailure.
      if (!out) throw std::runtime_error("cannot write " + partial);
    }
    std::filesystem::rename(partial, file);
    std::cout << "exported to " << file << std::endl;
    return 0;
  });
}

}  // namespace obrivo::server::app
