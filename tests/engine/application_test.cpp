#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {

struct UrlCase {
    const char* url;
    bool opened;
};

class OpenUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrl, OnlyWebLinksAreOpened) {
    engine::CaptureLogSink capture;
    engine::ScopedLogSink scope(capture);
    engine::Application app;
    app.setHeadless(true);
    EXPECT_EQ(app.openURL(GetParam().url), GetParam().opened);
    EXPECT_EQ(app.openedURLs().size(), GetParam().opened ? 1u : 0u);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, GetParam().opened ? engine::LogLevel::Info : engine::LogLevel::Error);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenUrl,
                         ::testing::Values(UrlCase{"https://play.google.com/store/apps/details?id=x", true},
                                           UrlCase{"HTTP://example.com", true},
                                           UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false}, UrlCase{"https://", false},
                                           UrlCase{"https:///path", false},
                                           UrlCase{"https://a.com/x y", false},
                                           UrlCase{"https://a.com/\n--help", false}, UrlCase{"", false},
                                           UrlCase{"-x https://a.com", false}));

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
