// The first administrator of an empty database: the same account the desktop
// seeds (fixed id, name "admin", role "admin"), with the configured password.
#pragma once

#include <chrono>
#include <optional>
#include <pqxx/pqxx>
#include <stdexcept>
#include <string>

namespace obrivo::server::db {

inline constexpr const char* kSeedAdminId = "00000000-0000-4000-8000-000000000001";

class NoAdminPassword : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool has_users(pqxx::connection& conn);

// On a database without users, adds the administrator (hashing outside any
// transaction) and answers true; false when users existed already. Throws
// NoAdminPassword when the database is empty and no password is given.
bool seed_admin_if_empty(pqxx::connection& conn, const std::optional<std::string>& password, int iterations,
                         std::chrono::system_clock::time_point now);

// "2024-05-01T12:00:00.123Z", as JavaScript's Date.toISOString() writes it.
std::string iso_timestamp(std::chrono::system_clock::time_point when);

}  // namespace obrivo::server::db
