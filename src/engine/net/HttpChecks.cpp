/*
 * Holds the process-wide client pointer, which is not owned here, and plain text helpers with no
 * state. HeadersError runs the name and value checks over the list in order and stops at the first
 * failure. LogAddress narrows a view of the address step by step and builds a string only at the
 * end.
 */
#include "engine/net/HttpChecks.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
HttpClient* g_default = nullptr;
}

HttpClient* HttpClient::Default() { return g_default; }
void HttpClient::SetDefault(HttpClient* client) { g_default = client; }

namespace http {

bool ValidHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (c <= ' ' || c == ':' || c >= 0x7f) return false;
    }
    return true;
}

bool ValidHeaderValue(std::string_view value) {
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string HeadersError(const HttpHeaders& headers) {
    for (const auto& [name, value] : headers) {
        // A bad name is shown as '?', since it may itself hold line breaks.
        if (!ValidHeaderName(name)) return "invalid request header '?'";
        if (!ValidHeaderValue(value)) return "invalid request header '" + name + "'";
    }
    return {};
}

std::string LowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string LogAddress(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) == "//") rest.remove_prefix(2);
    rest = rest.substr(0, rest.find_first_of("?#"));
    // The authority ends at the path; a browser reads '\' as '/' there too.
    const size_t pathStart = std::min(rest.find('/'), rest.find('\\'));
    const std::string_view authority = rest.substr(0, pathStart);
    // Only the authority is searched, so an '@' in the path stays: "u:p@h/a@b" becomes "h/a@b".
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    return LowerAscii(std::string(url.substr(0, colon))) + "://" + std::string(rest);
}

}  // namespace http
}  // namespace engine
