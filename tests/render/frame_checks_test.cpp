// What the window draws, checked without a window: picture checks, where the test ads and the
// minimap inset go on screens of different sizes, and what closing a test ad earns.
#include <gtest/gtest.h>

#include "platform/engine/render/picture.h"
#include "platform/window/ad_screen.h"
#include "platform/window/minimap_inset.h"
#include "platform/window/ui_draw.h"
#include "platform/window/window.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

engine::Picture filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    engine::Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
    return p;
}

TEST(FrameChecks, ATranslucentColourMatchesWhatItCanGiveOverAnything) {
    const engine::UiRect all{0, 0, 4, 4};
    const struct {
        std::uint8_t r, g, b;
        engine::Vec3 colour;
        float alpha;
        float want;
    } cases[] = {
        {54, 74, 92, {0, 0, 0}, 0.6f, 1},     // sky under a 60% black panel
        {135, 184, 230, {0, 0, 0}, 0.6f, 0},  // the sky itself: no panel over it
        {51, 102, 204, {0.2f, 0.4f, 0.8f}, 1, 1},
        {60, 102, 204, {0.2f, 0.4f, 0.8f}, 1, 0},  // opaque: only the colour itself
        {255, 255, 255, {1, 1, 1}, 0.3f, 1},
        {0, 0, 0, {1, 1, 1}, 0.3f, 0},  // white at 30% never gives black
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(engine::coverageOver(filled(4, 4, c.r, c.g, c.b), all, c.colour, c.alpha, 4), c.want)
            << int(c.r) << "," << int(c.g) << "," << int(c.b) << " alpha " << c.alpha;
}

TEST(FrameChecks, CoverageCountsOnlyTheRectangle) {
    engine::Picture p = filled(10, 10, 0, 0, 0);
    // Paint the top half white; rectangles are y up, so that is y 5..10.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) std::fill_n(&p.rgba[(y * 10 + x) * 4], 3, 255);
    EXPECT_FLOAT_EQ(engine::coverage(p, {0, 5, 10, 5}, {1, 1, 1}, 0), 1.0f);
    EXPECT_FLOAT_EQ(engine::coverage(p, {0, 0, 10, 5}, {1, 1, 1}, 0), 0.0f);
    EXPECT_FLOAT_EQ(engine::coverage(p, {0, 0, 10, 10}, {1, 1, 1}, 0), 0.5f);
    EXPECT_EQ(engine::distinctColours(p, {0, 0, 10, 10}), 2);
}

TEST(FrameChecks, ASoftwareRendererDrawsOneSampleUnlessItIsAskedForMore) {
    const char* llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const char* card = "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)";
    engine::WindowOptions asked4;  // the game's defaults: 4 samples, none in software
    engine::WindowOptions forced4;
    forced4.softwareSamples = 4;  // --samples 4
    engine::WindowOptions none;
    none.samples = none.softwareSamples = 1;
    const struct {
        const engine::WindowOptions& options;
        const char* renderer;
        int maxSamples;
        int want;
    } cases[] = {
        {asked4, card, 8, 4},
        {asked4, card, 2, 2},  // the context allows fewer
        {asked4, card, 0, 0},  // no multisampled targets at all
        {asked4, llvmpipe, 4, 0},
        {asked4, "softpipe", 4, 0},
        {asked4, "Google SwiftShader", 4, 0},
        {asked4, "Apple Software Renderer", 4, 0},
        {forced4, llvmpipe, 4, 4},
        {forced4, card, 8, 4},
        {none, card, 8, 0},  // one sample is no multisampling
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::samplesToDraw(c.options, c.renderer, c.maxSamples), c.want)
            << c.renderer << " max " << c.maxSamples;
}

// Until the player chooses, a renderer that draws on the CPU gets the low quality.
TEST(FrameChecks, ASoftwareRendererDrawsAtTheLowQualityUntilThePlayerChooses) {
    for (const char* software :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Google SwiftShader", "Apple Software Renderer"})
        EXPECT_EQ(engine::defaultQuality(software), engine::GraphicsQuality::Low) << software;
    EXPECT_EQ(engine::defaultQuality("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"),
              engine::GraphicsQuality::High);
}

TEST(FrameChecks, BannersSitAtTheirPositionAndScaleWithTheScreen) {
    TestWorld w;
    const engine::Vec2 screen{1280, 720};  // 360 dp tall: 2 pixels a dp
    const struct {
        ads::AdPosition position;
        ads::AdSize size;
        engine::UiRect want;
    } cases[] = {
        {ads::AdPosition::Top, ads::AdSize::SmartBanner(), {0, 620, 1280, 100}},
        {ads::AdPosition::Bottom, ads::AdSize::SmartBanner(), {0, 0, 1280, 100}},
        {ads::AdPosition::TopLeft, {320, 50}, {0, 620, 640, 100}},
        {ads::AdPosition::TopRight, {320, 50}, {640, 620, 640, 100}},
        {ads::AdPosition::BottomRight, {320, 50}, {640, 0, 640, 100}},
        {ads::AdPosition::Center, {300, 250}, {340, 110, 600, 500}},
    };
    for (const auto& c : cases) {
        auto banner = ads::BannerView::Create(w.world(), "unit", c.size, c.position);
        EXPECT_EQ(ads::bannerRect(*banner, screen), c.want) << static_cast<int>(c.position);
    }
    auto wide =
        ads::BannerView::Create(w.world(), "unit", ads::AdSize::SmartBanner(), ads::AdPosition::Bottom);
    EXPECT_EQ(ads::bannerRect(*wide, {2560, 1440}), (engine::UiRect{0, 0, 2560, 200}));
}

TEST(FrameChecks, ARewardedTestAdPaysOnlyAfterItHasPlayed) {
    TestWorld w;
    auto rewarded = ads::RewardedAd::Create(w.world(), "rewarded-unit");
    auto interstitial = ads::InterstitialAd::Create(w.world(), "interstitial-unit");
    EXPECT_FALSE(ads::rewardOnClose(*rewarded, ads::kRewardSeconds - 0.1));
    const auto reward = ads::rewardOnClose(*rewarded, ads::kRewardSeconds);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->Type, ads::testReward().Type);
    EXPECT_FALSE(ads::rewardOnClose(*interstitial, 60));
    // The close button lies in the top-right corner, inside the screen.
    const engine::UiRect close = ads::closeButtonRect({1280, 720});
    EXPECT_GT(close.x, 1100);
    EXPECT_GT(close.y, 560);
    EXPECT_LE(close.x + close.width, 1280);
    EXPECT_LE(close.y + close.height, 720);
}

TEST(FrameChecks, TheMinimapInsetScalesAsTheCanvasesAndKeepsItsShape) {
    minimap::Minimap map;
    map.screenRect = {0.75f, 0.05f, 0.2f, 0.3f};
    // On the reference screen it is its share; twice the size, twice as large.
    EXPECT_EQ(minimap::insetRect(map, {1280, 720}), (engine::UiRect{960, 468, 256, 216}));
    EXPECT_EQ(minimap::insetRect(map, {2560, 1440}), (engine::UiRect{1920, 936, 512, 432}));
    // Held upright the phone's narrow side sets the scale: the same shape, at the same corner, not a
    // tall strip.
    EXPECT_EQ(minimap::insetRect(map, {720, 1280}), (engine::UiRect{540, 1138, 144, 122}));
    // Levels keep theirs at the top left, where the health bar sits just under it at every shape.
    map.screenRect = {0.02f, 0.04f, 0.2f, 0.24f};
    for (const engine::Vec2 screen :
         {engine::Vec2(1280, 720), engine::Vec2(800, 600), engine::Vec2(720, 1280)}) {
        const engine::UiRect r = minimap::insetRect(map, screen);
        const float scale = std::min(screen.x / 1280, screen.y / 720);
        EXPECT_NEAR(r.x, 25.6f * scale, 1) << screen.x;
        EXPECT_NEAR(screen.y - r.y, (28.8f + 172.8f) * scale, 1) << screen.x;
        EXPECT_NEAR(r.width / r.height, 256.0f / 172.8f, 0.02f) << screen.x;
    }
    // An inset reaching past the edge is cut at it.
    map.screenRect = {0.9f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(minimap::insetRect(map, {1280, 720}), (engine::UiRect{1152, 360, 128, 360}));
}

TEST(FrameChecks, TheBusySpinnerLeavesTheSplashAndLoadingTextsClear) {
    for (const char* scene : {"Splash", "LoadingScene"})
        for (const engine::Vec2 size :
             {engine::Vec2(1280, 720), engine::Vec2(800, 600), engine::Vec2(720, 1280)}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            TestWorld w;
            ASSERT_TRUE(w->loadSceneNow(scene));
            w->app().setScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
            const engine::UiRect spinner = engine::UiPainter::spinnerRect(size);
            int labels = 0;
            for (const engine::TextLabel* label : w->findObjectsOfType<engine::TextLabel>()) {
                if (label->text.empty()) continue;
                ++labels;
                const engine::UiRect r = engine::screenRect(label->object(), size);
                const bool apart = r.x + r.width <= spinner.x || spinner.x + spinner.width <= r.x ||
                                   r.y + r.height <= spinner.y || spinner.y + spinner.height <= r.y;
                EXPECT_TRUE(apart) << label->object().path() << " \"" << label->text << "\"";
            }
            EXPECT_GT(labels, 0);
        }
}

}  // namespace
