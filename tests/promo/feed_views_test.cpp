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
        world_.reset();
        world_ = std::make_unique<TestWorld>();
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

INSTANTIATE_TEST_SUITE_P(Table, FeedViews,
                         ::testing::Values(ViewCase{"CrossPromo", true}, ViewCase{"PromoBanner", false},
                                           ViewCase{"PromoIcon", false}),
                         [](const auto& info) { return std::string(info.param.type); });

}  // namespace
