// The arguments of login, read as the desktop reads them: the user name is
// turned into text and trimmed (JavaScript's trim), the password is taken as
// typed when it is a text and is empty otherwise.
#pragma once

#include <string>
#include <string_view>

#include "ops/operation.hpp"

namespace obrivo::server::auth {

struct Credentials {
  std::string username;
  std::string password;
};

// args: the request's argument array; its first element is {username, password}.
Credentials read_credentials(const Json& args);

// The text without the white space JavaScript's String.prototype.trim removes
// (ASCII white space, no-break space, byte-order mark, Unicode space
// separators, line and paragraph separators). The text is UTF-8.
std::string js_trim(std::string_view text);

// String(value) of JavaScript for a JSON value.
std::string js_string(const Json& value);

}  // namespace obrivo::server::auth
