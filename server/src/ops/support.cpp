/*
 * Builds the pieces that operation bodies share. Ids are random version-4 UUIDs made from OpenSSL
 * bytes. Time stamps are UTC with milliseconds, formatted by hand after gmtime_r. Change notices
 * go out through pg_notify in the operation's own transaction.
 */
#include "ops/support.hpp"

#include <openssl/rand.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace obrivo::server::ops {

std::string new_id() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no random bytes for a new id");
  // Sets the version nibble to 4 and the top two bits of byte 8 to 10, as RFC 4122 asks of random
  // UUIDs.
  b[6] = (b[6] & 0x0F) | 0x40;
  b[8] = (b[8] & 0x3F) | 0x80;
  static const char* hex = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (int i = 0; i < 16; i++) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 layout of 36 characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += hex[b[i] >> 4];
    id += hex[b[i] & 0x0F];
  }
  return id;
}

std::string iso_time(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  long long secs = ms / 1000;
  long long rest = ms % 1000;
  // Division truncates toward zero, so before the epoch the remainder is negative: -1 ms becomes
  // -1 s plus 999 ms, which is 23:59:59.999 of the day before.
  if (rest < 0) {
    rest += 1000;
    secs -= 1;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(rest));
  return text;
}

void notify(OpContext& ctx, std::string_view kind, std::string_view id, std::string_view op) {
  static const Stmt kNotify{"ops.notify", "select pg_notify('obrivo_changes', $1)"};
  Json notice = {{"kind", kind}, {"id", id}, {"op", op}};
  std::string payload = notice.dump();
  if (payload.size() > 7000) {  // PostgreSQL takes under 8000 bytes; a listener re-reads everything then
    notice["id"] = nullptr;
    payload = notice.dump();
  }
  // Sent through ctx.tx, so PostgreSQL delivers it only if that transaction commits.
  exec(ctx, kNotify, payload);
}

}  // namespace obrivo::server::ops
