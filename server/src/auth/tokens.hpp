// Session tokens: 256 random bits written as base64url. The database keeps
// only the SHA-256 of a token (lower-case hex), so a copy of the sessions
// table signs nobody in.
#pragma once

#include <string>
#include <string_view>

namespace obrivo::server::auth {

std::string new_session_token();

// SHA-256 of the token text, 64 lower-case hexadecimal digits.
std::string token_hash(std::string_view token);

// A token as new_session_token() makes them: 43 base64url characters. Anything
// else is refused before the database is asked.
bool well_formed_token(std::string_view token);

}  // namespace obrivo::server::auth
