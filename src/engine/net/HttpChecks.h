// What both HTTP clients (curl on the desktop, fetch in the browser) check
// and write the same way: request headers that cannot break the request
// apart, and the form of an address that may go into a log line.
#pragma once
#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"

namespace engine::http {

// A token of visible characters without ':'.
bool ValidHeaderName(std::string_view name);
// No CR, LF or NUL: a value cannot start a header or a request of its own.
bool ValidHeaderValue(std::string_view value);
// The error for the first header that fails those checks, empty when all
// pass. It names the header but never its value (it may be a secret).
std::string HeadersError(const HttpHeaders& headers);

std::string LowerAscii(std::string s);

// scheme://host[:port]/path of an http(s) address: no user name or
// password, query or fragment, since any of them may carry a secret.
std::string LogAddress(std::string_view url);

}  // namespace engine::http
