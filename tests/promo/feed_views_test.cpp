#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "monetisation/promo_views.h"
#include "platform/describe.h"
#include "support/test_world.h"

// The three views read a feed served on loopback, as a player's game reads the publisher's.
namespace {

using testing_support::TempDir;
using testing_support::TestWorld;

struct ViewCase {
    const char* type;
    // The overlay shows only on request; the banner and the icon show by themselves.
    bool showOnRequest;
};

std::string sceneFor(const ViewCase& view, const std::string& feedUrl) {
    const std::string urls = R"("crossPromoXMLUrlWeb": ")" + feedUrl + R"(", "crossPromoXMLUrlAndroid": ")" +
                             feedUrl + R"(", "crossPromoXMLUrlIOS": ")" + feedUrl + R"(")";
    const std::string type = view.type;
    std::string component;
    if (type == "CrossPromo")
        component = R"({"type": "CrossPromo", )" + urls + "}";
    else if (type == "PromoBanner")
        component =
            R"({"type": "PromoBanner", "bannerText": "Canvas/View/_t8t_title", "promoImage": "Canvas/View/_promo512", )" +
            urls + "}";
    else
        component =
            R"({"type": "PromoIcon", "gameName": "Canvas/View/_t8t_title", "promoImage": "Canvas/View/_promo512", )" +
            urls + "}";
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "CanvasGroup", "alpha": 1}, )" +
           component + R"(], "children": [
            {"name": "_t8t_title", "components": [{"type": "TextLabel"}]},
            {"name": "_promo512", "components": [{"type": "RawImage"}]}]}]}]})";
}

const std::string kLink = "https://store.example/details?id=com.publisher.harbour";

std::string gameEntry(const std::string& around) {
    return "<game id=\"1\">\n  <promoText>Harbour Run</promoText>\n  <thumbURL>" + around +
           "${http}/game1.png" + around + "</thumbURL>\n  <Link>" + around + kLink + around +
           "</Link>\n</game>\n";
}

class FeedViews : public ::testing::TestWithParam<ViewCase> {
  protected:
    void SetUp() override {
        std::filesystem::copy_file(std::filesystem::path(M120_TEST_DIR) / "scenes/promo/feed/game1.png",
                                   files / "game1.png");
        freshWorld();
    }
    // A new run: the rotations start again at the first game.
    void freshWorld() {
        // Resetting first destroys the old world before the next is built; plain assignment would
        // build the new one while the old still lived.
        world_.reset();
        world_ = std::make_unique<TestWorld>();
        // The address is taken again for each world, so a scene has to be built after this call.
        // The folder itself is kept, and game1.png needs copying only once.
        base = http::HttpModule::of(tw().world()).serve(files.path());
        ASSERT_FALSE(base.empty());
    }
    TestWorld& tw() { return *world_; }

    void serveFeed(const std::string& games) {
        std::ofstream(files / "feed.xml") << "<?xml version=\"1.0\"?>\n<games>\n  <count id=\"3\"/>\n"
                                          << games << "</games>\n";
    }
    void loadView() { ASSERT_TRUE(tw().loadScene(sceneFor(GetParam(), base + "/feed.xml"))); }
    engine::SceneObject& view() { return tw().object("/Canvas/View"); }
    engine::Component& component() {
        for (const auto& c : view().components())
            if (c->typeName() == GetParam().type) return *c;
        throw std::runtime_error("no view component");
    }
    void call(const char* handler) {
        const engine::TypeInfo* type = app::gameRegistry().find(GetParam().type);
        ASSERT_TRUE(type && type->handler(handler));
        type->handler(handler)->call(component(), 0);
    }
    // Shows the view as a player sees it: the banner and icon by themselves, the overlay on request.
    void showAfterFrames(int n) {
        tw().frames(n);
        if (GetParam().showOnRequest) call("showVeltoAds");
    }
    float alpha() { return view().getComponent<engine::CanvasGroup>()->alpha; }
    bool pictureArrived() {
        return tw().object("/Canvas/View/_promo512").getComponent<engine::RawImage>()->runtimeTexture !=
               nullptr;
    }
    int requests() { return http::HttpModule::of(tw().world()).server()->requests(); }

    std::unique_ptr<TestWorld> world_;
    TempDir files;
    std::string base;
};

struct Whitespace {
    const char* name;
    const char* around;
};

TEST_P(FeedViews, APrettyPrintedFeedShowsThePictureAndOpensTheLink) {
    for (const Whitespace& w : {Whitespace{"line breaks and indents", "\n    "}, Whitespace{"spaces", "  "},
                                Whitespace{"tabs and CR LF", "\t\r\n"}}) {
        SCOPED_TRACE(w.name);
        freshWorld();
        serveFeed(gameEntry(w.around));
        loadView();
        showAfterFrames(3);
        // In the first case the picture URL starts with a line break and four spaces, so without
        // trimming it would not begin with a scheme.
        EXPECT_FALSE(tw().logged("unsupported URL"));
        EXPECT_TRUE(pictureArrived());
        EXPECT_FLOAT_EQ(alpha(), 1.0f);
        call("goPromoGame");
        ASSERT_FALSE(tw()->app().openedURLs().empty());
        EXPECT_EQ(tw()->app().openedURLs().back(), kLink);
    }
}

TEST_P(FeedViews, AFeedRepeatingTheGameDownloadsItsPictureOnce) {
    std::string games;
    // A view that asked once for each entry would make 3001 requests: the feed and 3000 pictures.
    for (int i = 0; i < 3000; ++i) games += gameEntry("");
    serveFeed(games);
    loadView();
    showAfterFrames(4);
    EXPECT_TRUE(pictureArrived());
    // One feed and one picture.
    EXPECT_EQ(requests(), 2);
}

// Every entry of the picked id is taken in document order and the last one's title, link and picture
// win; only that picture is fetched.
TEST_P(FeedViews, OfEntriesRepeatingTheGameTheLastWinsAndOnlyItsPictureIsFetched) {
    std::string games;
    for (int i = 0; i < 3000; ++i)
        games += "<game id=\"1\"><promoText>Copy " + std::to_string(i) +
                 "</promoText><thumbURL>${http}/copy" + std::to_string(i) + ".png</thumbURL><Link>" + kLink +
                 "&amp;copy=" + std::to_string(i) + "</Link></game>\n";
    games += "<game id=\"2\"><promoText>Other</promoText><thumbURL>${http}/other.png</thumbURL><Link>" +
             kLink + "&amp;other</Link></game>\n";
    games += "<game id=\"1\"><promoText>Harbour Run</promoText><thumbURL>${http}/game1.png</thumbURL><Link>" +
             kLink + "</Link></game>\n";
    serveFeed(games);
    loadView();
    showAfterFrames(4);
    EXPECT_TRUE(pictureArrived());
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_EQ(tw().object("/Canvas/View/_t8t_title").getComponent<engine::TextLabel>()->text, "Harbour Run");
    EXPECT_EQ(requests(), 2) << "one feed and the last entry's picture";
    call("goPromoGame");
    ASSERT_FALSE(tw()->app().openedURLs().empty());
    EXPECT_EQ(tw()->app().openedURLs().back(), kLink);
}

// A faulty node ends the processing there; the entry taken before it still gets its picture.
TEST_P(FeedViews, AFaultAfterThePickedGameKeepsTheGameTakenBeforeIt) {
    serveFeed(gameEntry("") + "<game id=\"1\"><promoText>Broken</promoText></game>\n");
    loadView();
    showAfterFrames(4);
    EXPECT_TRUE(tw().logged("promo: feed game 1 lacks promoText, thumbURL or Link"));
    EXPECT_EQ(requests(), 2);
    if (!GetParam().showOnRequest) {
        EXPECT_TRUE(pictureArrived());
        EXPECT_FLOAT_EQ(alpha(), 1.0f);
    }
    EXPECT_EQ(tw().object("/Canvas/View/_t8t_title").getComponent<engine::TextLabel>()->text, "Harbour Run");
}

// A feed whose every entry links to this game: each view fetches it again at most ten times a minute
// (the self-matches stop after one turn of the rotation anyway), and the scene asks the host once.
TEST_P(FeedViews, AFeedListingOnlyThisGameIsFetchedBoundedTimes) {
    tw()->app().setIdentifier("com.mission120.game");
    std::string games;
    for (int id = 1; id <= 1000; ++id)
        games += "<game id=\"" + std::to_string(id) +
                 "\"><promoText>Us</promoText><thumbURL>${http}/game1.png"
                 "</thumbURL><Link>https://store.example/details?id=com.mission120.game</Link></game>\n";
    std::ofstream(files / "feed.xml") << "<games><count id=\"1000\"/>" << games << "</games>";
    loadView();
    tw().advance(60);
    int fetches = 0;
    for (const auto& line : tw().log().lines())
        fetches += line.text == "name matched intersitial" || line.text == "velto icon name matched" ||
                   line.text == "ICON name matched";
    EXPECT_LE(fetches, promo_feed::FetchBudget::kFetchesPerMinute);
    EXPECT_GE(fetches, 1);
    EXPECT_TRUE(tw().logged("promo: feed fetched 10 times in a minute; no more fetches for now"));
    EXPECT_EQ(requests(), 1) << "one request for the feed in the scene";
    EXPECT_FALSE(pictureArrived());
}

// Switched off, a view fetches nothing and stays hidden.
TEST_P(FeedViews, SwitchedOffAViewFetchesNothing) {
    serveFeed(gameEntry(""));
    tw()->app().setSetting(promo_feed::kEnabledSetting, "off");
    loadView();
    showAfterFrames(4);
    EXPECT_EQ(requests(), 0);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(pictureArrived());
}

// The settings screen's switch: off, a shown view hides at once; on again, it fetches and shows.
TEST_P(FeedViews, TheSettingsSwitchHidesAViewAndBringsItBack) {
    std::string games;
    for (const char* id : {"1", "2", "3"})
        games += std::string("<game id=\"") + id +
                 "\"><promoText>Harbour Run</promoText><thumbURL>${http}/game1.png" + "</thumbURL><Link>" +
                 kLink + "</Link></game>\n";
    serveFeed(games);
    loadView();
    showAfterFrames(3);
    ASSERT_FLOAT_EQ(alpha(), 1.0f);
    tw()->settings().setCrossPromotion(false);
    tw().frames(1);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    if (GetParam().showOnRequest) call("showVeltoAds");
    tw().frames(3);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    tw()->settings().setCrossPromotion(true);
    showAfterFrames(4);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, FeedViews,
                         ::testing::Values(ViewCase{"CrossPromo", true}, ViewCase{"PromoBanner", false},
                                           ViewCase{"PromoIcon", false}),
                         [](const auto& info) { return std::string(info.param.type); });

// The main menu's overlay, banner and icon read one feed: a visit asks the host for it once, and for
// the one picture they all show first; the next visit only asks whether the feed changed.
TEST(MenuFeed, AVisitAsksForEachFeedOnceAndTheNextOnlyWhetherItChanged) {
    TestWorld tw;
    http::HttpModule& client = http::HttpModule::of(tw.world());
    const std::string base = client.serve(std::filesystem::path(M120_TEST_DIR) / "scenes/promo/feed");
    ASSERT_FALSE(base.empty());
    client.setCacheDir(tw.temp() / "cache");
    tw->app().setSetting(promo_feed::kFeedSetting, base);
    ASSERT_TRUE(tw->loadSceneNow("MainMenu"));
    tw.frames(4);
    EXPECT_EQ(client.server()->requests(), 2) << "the feed and game 1's picture";
    EXPECT_FLOAT_EQ(tw.object("/Canvas/MainMenu/PromoBanner").getComponent<engine::CanvasGroup>()->alpha,
                    1.0f);
    EXPECT_FLOAT_EQ(tw.object("/Canvas/MainMenu/PromoIcon").getComponent<engine::CanvasGroup>()->alpha, 1.0f);
    ASSERT_TRUE(tw->loadSceneNow("MainMenu"));
    tw.frames(4);
    EXPECT_EQ(client.server()->requests(), 4) << "the feed again and game 2's picture";
    EXPECT_EQ(client.server()->notModified(), 1) << "the feed had not changed";
    EXPECT_EQ(tw.object("/Canvas/MainMenu/PromoBanner/Text").getComponent<engine::TextLabel>()->text,
              "Sky Taxi");
}

}  // namespace
