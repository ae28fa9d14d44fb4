/*
 * Checks that openURL accepts web links alone, records those it opens and logs one line per call
 * whether it opens the link or refuses it; a smaller test covers the quit and busy flags. The
 * table at the end feeds its cases to one test body, which makes a fresh log capture and
 * Application for each, so the counts start at zero.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {

struct UrlCase {
    const char* url;
    bool opened;
    /// How the link reads in the log line, when the case says.
    const char* logged = nullptr;
};

class OpenUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrl, OnlyWebLinksAreOpened) {
    engine::CaptureLogSink capture;
    // Redirects logging before the call under test. The capture is declared first, so it outlives
    // the scope that refers to it.
    engine::ScopedLogSink scope(capture);
    engine::Application app;
    app.setHeadless(true);
    EXPECT_EQ(app.openURL(GetParam().url), GetParam().opened);
    EXPECT_EQ(app.openedURLs().size(), GetParam().opened ? 1u : 0u);
    // Must stop the test on failure, since the lines below index the first entry.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, GetParam().opened ? engine::LogLevel::Info : engine::LogLevel::Error);
    // The link is the feed's text: logged, it can neither forge a line nor drive the terminal.
    const std::string& line = capture.lines()[0].text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Plain char may be signed, and a byte from 0x80 up would then compare as negative and
        // fail the range test.
        const auto c = static_cast<unsigned char>(line[i]);
        EXPECT_TRUE(c >= 0x20 && c != 0x7f) << "a control character in: " << line;
        // UTF-8 writes U+0080 to U+009F as 0xc2 and a second byte in that range, which the
        // bytewise test lets through.
        if (c == 0xc2 && i + 1 < line.size()) {
            EXPECT_FALSE(static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
                         static_cast<unsigned char>(line[i + 1]) <= 0x9f)
                << "a C1 control in: " << line;
        }
    }
    if (GetParam().logged) {
        EXPECT_NE(line.find(GetParam().logged), std::string::npos) << line;
    }
}

// One literal is split after \x9b because a hex escape takes in all the hex digits that follow,
// here the 31.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenUrl,
    ::testing::Values(UrlCase{"https://play.google.com/store/apps/details?id=x", true},
                      UrlCase{"HTTP://example.com", true}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"https://", false},
                      UrlCase{"https:///path", false}, UrlCase{"https://a.com/x y", false},
                      UrlCase{"https://a.com/\n--help", false, "https://a.com/\\n--help"}, UrlCase{"", false},
                      UrlCase{"-x https://a.com", false},
                      UrlCase{"https://a.com/\r\n[info] app: open URL https://b.com", false,
                              "https://a.com/\\r\\n[info] app: open URL"},
                      UrlCase{"\x1b]0;owned\x07\x1b[2Jhttps://a.com", false,
                              "\\x1b]0;owned\\x07\\x1b[2Jhttps://a.com"},
                      UrlCase{"https://a.com/\xc2\x9b"
                              "31m\x7f",
                              false, "https://a.com/\\u009b31m\\x7f"},
                      UrlCase{"https://a.com/caf\xc3\xa9", true, "https://a.com/caf\xc3\xa9"}));

TEST(Application, QuitAndBusyAreRecorded) {
    engine::Application app;
    EXPECT_FALSE(app.quitRequested());
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    app.setBusyIndicator(true);
    EXPECT_TRUE(app.busyIndicator());
    EXPECT_STREQ(engine::runtimePlatformName(engine::RuntimePlatform::IPhonePlayer), "ios");
}

}  // namespace
