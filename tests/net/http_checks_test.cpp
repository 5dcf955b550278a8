// The header checks and the log form of addresses that the desktop and the
// browser clients share.
#include <gtest/gtest.h>

#include "engine/net/HttpChecks.h"

using namespace engine;

// A refused value never appears in the message, but its header's name does, as in 'X-Key' for a
// value ending in a newline. A name that is itself refused shows as '?', because it could carry
// line breaks into the log.
TEST(HttpChecks, HeadersThatCouldSplitTheRequestAreRefusedWithoutTheirValue) {
    struct Case {
        // The value with a NUL inside is built with an explicit length of 3; from the bare literal
        // it would end at the NUL and be just "a".
        HttpHeaders headers;
        const char* error;  // empty: accepted
    } cases[] = {
        {{}, ""},
        {{{"X-Secret-Key", "abc"}, {"Accept", ""}}, ""},
        {{{"X-Secret-Key", "evil\r\nX-Injected: s3cr3t"}}, "invalid request header 'X-Secret-Key'"},
        {{{"X-Key", std::string("a\0b", 3)}}, "invalid request header 'X-Key'"},
        {{{"Ok", "fine"}, {"X-Key", "tail\n"}}, "invalid request header 'X-Key'"},
        {{{"", "v"}}, "invalid request header '?'"},
        {{{"Bad Name", "v"}}, "invalid request header '?'"},
        {{{"Bad:Name", "v"}}, "invalid request header '?'"},
        {{{"Bad\r\nName", "s3cr3t"}}, "invalid request header '?'"},
        {{{"Caf\xc3\xa9", "v"}}, "invalid request header '?'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string error = http::HeadersError(c.headers);
        EXPECT_EQ(error, c.error);
        // The marker sits in a refused value and beside a refused name, so a leak by either path
        // fails here, whatever text the table expects.
        EXPECT_EQ(error.find("s3cr3t"), std::string::npos);
    }
}

TEST(HttpChecks, LoggedAddressesKeepNoCredentialsQueryOrFragment) {
    struct Case {
        const char* url;
        // The scheme comes out in lower case; the host keeps its case and its port.
        const char* logged;
    } cases[] = {
        {"https://example.org/list.json", "https://example.org/list.json"},
        {"HTTPS://Example.org:8443/a/b", "https://Example.org:8443/a/b"},
        {"https://user:pw@example.org/x", "https://example.org/x"},
        {"https://a@b:pw@example.org/x", "https://example.org/x"},
        {"https://example.org/list?key=s3cr3t#frag", "https://example.org/list"},
        {"https://example.org?key=s3cr3t", "https://example.org"},
        {"https://example.org#a@b", "https://example.org"},
        {"https://example.org/mail/a@b.png", "https://example.org/mail/a@b.png"},
        {"https://u:pw@example.org\\path", "https://example.org\\path"},
        {"http://[::1]:8080/x", "http://[::1]:8080/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(http::LogAddress(c.url), c.logged) << c.url;
}
