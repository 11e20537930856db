/*
 * Feeds addresses to a headless opener and checks the three traces of each attempt: the return
 * value, the recorded address and count, and the error log. The log is shared by the whole
 * process, so it is reset before each case; the opener is new each time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessUrlOpener.h"

namespace rl {
namespace {

struct UrlCase {
    std::string url;
    bool accepted;
};

class UrlOpenerCases : public ::testing::TestWithParam<UrlCase> {
  protected:
    void SetUp() override {
        // The refusals are expected, so their error lines are kept out of the test output.
        log::setEcho(false);
        log::reset();
    }
};

TEST_P(UrlOpenerCases, OnlyHttpAndHttpsAddressesAreOpened) {
    const UrlCase& c = GetParam();
    HeadlessUrlOpener opener;
    EXPECT_EQ(opener.open(c.url), c.accepted);
    // The opener is fresh, so after a refusal there is no earlier address to report and the text
    // is empty.
    EXPECT_EQ(opener.lastUrl(), c.accepted ? c.url : "");
    EXPECT_EQ(opener.openCount(), c.accepted ? 1 : 0);
    // One error line exactly when refused, kept on one line even for control characters.
    EXPECT_EQ(log::lastError().empty(), c.accepted);
    EXPECT_EQ(log::lastError().find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlOpenerCases,
    ::testing::Values(UrlCase{"https://example.com/privacy", true},
                      UrlCase{"http://example.com", true},
                      UrlCase{"HTTPS://Example.com/Policy?x=1#top", true},
                      UrlCase{"https://user@example.com:8443/p", true}, UrlCase{"", false},
                      UrlCase{"example.com", false}, UrlCase{"ftp://example.com/file", false},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"mailto:someone@example.com", false}, UrlCase{"https://", false},
                      UrlCase{"https:///path", false}, UrlCase{"https://:443/", false},
                      UrlCase{"https:/example.com", false}, UrlCase{"httpx://example.com", false},
                      UrlCase{" https://example.com", false},
                      UrlCase{"https://exa mple.com", false},
                      UrlCase{"https://example.com\n", false}));

TEST(UrlOpener, RefusalNamesTheAddress) {
    log::setEcho(false);
    log::reset();
    HeadlessUrlOpener opener;
    opener.open("https://example.com/ok");
    opener.open("ftp://example.com");
    EXPECT_EQ(
        log::errorCount("Refused to open \"ftp://example.com\": not an http or https address"), 1u);
    // The refused address does not replace the one opened before it.
    EXPECT_EQ(opener.lastUrl(), "https://example.com/ok");
}

}  // namespace
}  // namespace rl
