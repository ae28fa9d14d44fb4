/*
 * Hands small XML feeds straight to a CrossPromo, with no download, and checks which game its
 * rotation selects and where a faulty feed stops it. Each pass handles the count before the games,
 * and the position lives in CrossPromo::pickGame, which carries over from one pass to the next.
 * The table tests put "-" in promoText first, so an untouched title shows that nothing was
 * selected. The remaining tests cover the URL choice, the self-match rule, the registered names
 * and the default URLs.
 */
#include <gtest/gtest.h>

#include <string>

#include "monetisation/cross_promo.h"
#include "support/test_world.h"

// Stands outside the unnamed namespace, since in there it would be a different type from the
// global one that CrossPromo can name as a friend. The accessors return references, so a test can
// plant a value as well as read one.
struct CrossPromoTestAccess {
    static bool count(CrossPromo& p, const xml::Document& d) {
        return p.ProcessGamesCount(d.select("games/count"));
    }
    static bool games(CrossPromo& p, const xml::Document& d) {
        return p.ProcessGames(d.select("games/game"));
    }
    static int& countAds(CrossPromo& p) { return p.countAds; }
    static std::string& promoText(CrossPromo& p) { return p.promoText; }
    static std::string& link(CrossPromo& p) { return p.link; }
};

namespace {

using A = CrossPromoTestAccess;
using testing_support::TestWorld;

const char* const kScene =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Promo", "components": [{"type": "CanvasGroup"}, {"type": "CrossPromo", "crossPromoXMLUrlWeb": ""}]}]}]})";

// The title is also appended to the link, so each game's link differs, and the self-match test can
// complete an app identifier with it.
std::string game(int id, const std::string& title, const std::string& link = "https://store.example/") {
    return "<game id='" + std::to_string(id) + "'><promoText>" + title +
           "</promoText><thumbURL>t</thumbURL><Link>" + link + title + "</Link></game>";
}

class Rotation : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tw.loadScene(kScene));
        promo = tw->findObjectOfType<CrossPromo>();
        ASSERT_TRUE(promo);
    }
    // Processes a feed as the fetch routine does; false when it ended at a fault.
    bool feed(const std::string& body) {
        auto doc = xml::Document::parse("<games>" + body + "</games>");
        EXPECT_TRUE(doc);
        // The && keeps the order and the early stop: when the count is faulty, the games are not
        // processed at all.
        return A::count(*promo, *doc) && A::games(*promo, *doc);
    }
    TestWorld tw;
    CrossPromo* promo = nullptr;
};

// Five passes over one feed pick 1, 2, 3, 1, 2: the step from 3 to 4 exceeds the count and
// restarts at 1. No start is set, so this relies on pickGame being 0 in a new world.
TEST_F(Rotation, WalksTheCountThenStartsAgainAtOne) {
    const std::string body = "<count id='3'/>" + game(1, "A") + game(2, "B") + game(3, "C");
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(feed(body));
        seen += A::promoText(*promo);
    }
    EXPECT_EQ(seen, "ABCAB");
}

// One pass from a given position. pickGame goes up by one and falls back to 1 when that exceeds
// the count: from 7 with a count of 2, 8 is too large, so game 1 is picked.
struct RotationCase {
    const char* name;
    std::string body;
    double startAt;
    double pickedAfter;
    std::string title;  // "-" when the earlier selection stays
};

// Inherits Rotation's SetUp, so each table row gets its own world and CrossPromo.
class RotationRule : public Rotation, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationRule, PicksByTheCount) {
    const RotationCase& c = GetParam();
    A::promoText(*promo) = "-";
    CrossPromo::pickGame = c.startAt;
    ASSERT_TRUE(feed(c.body));
    EXPECT_DOUBLE_EQ(CrossPromo::pickGame, c.pickedAfter);
    EXPECT_EQ(A::promoText(*promo), c.title);
}

// Games 1 and 2 with no count element; the rows put their own count in front, and those without
// one get the default of three. That is why a start at 2 moves to 3 and finds no game there.
const std::string kTwo = game(1, "A") + game(2, "B");

INSTANTIATE_TEST_SUITE_P(
    Table, RotationRule,
    ::testing::Values(RotationCase{"NoCountMeansThree", kTwo, 2, 3, "-"},
                      RotationCase{"NoCountWrapsAfterThree", kTwo, 3, 1, "A"},
                      RotationCase{"ZeroAlwaysPicksOne", "<count id='0'/>" + kTwo, 1, 1, "A"},
                      RotationCase{"NegativeAlwaysPicksOne", "<count id='-4'/>" + kTwo, 0, 1, "A"},
                      RotationCase{"SmallerCountRestarts", "<count id='2'/>" + kTwo, 7, 1, "A"},
                      RotationCase{"LargerCountSelectsNothingPastTheGames", "<count id='5'/>" + kTwo, 2, 3,
                                   "-"},
                      RotationCase{"LastCountWins", "<count id='1'/><count id='2'/>" + kTwo, 1, 2, "B"},
                      RotationCase{"SameIdTwiceTheSecondWins", game(1, "A") + game(1, "Z"), 0, 1, "Z"},
                      RotationCase{"SameIdAroundAnotherTheLastWins",
                                   game(1, "A") + game(2, "B") + game(1, "Z"), 0, 1, "Z"}),
    [](const auto& info) { return std::string(info.param.name); });

// pickedAfter shows how far the pass got: 0 when the count was at fault and the rotation had not
// moved, 1 when a game was at fault after it had.
struct FaultCase {
    const char* name;
    std::string body;
    double pickedAfter;
};

class FeedFault : public Rotation, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FeedFault, EndsTheProcessingAndSelectsNothingAfterIt) {
    // The title has to stay "-" even where the faulty game has a valid promoText: a game is taken
    // whole or not at all, and the good games after the fault are not looked at.
    A::promoText(*promo) = "-";
    EXPECT_FALSE(feed(GetParam().body));
    EXPECT_DOUBLE_EQ(CrossPromo::pickGame, GetParam().pickedAfter);
    EXPECT_EQ(A::promoText(*promo), "-");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FeedFault,
    ::testing::Values(
        FaultCase{"CountWithoutId", "<count/>" + kTwo, 0},
        FaultCase{"CountOutOfRange", "<count id='40000'/>" + kTwo, 0},
        FaultCase{"GameWithoutId", "<game/>" + kTwo, 1},
        FaultCase{"GameIdNotANumber", "<game id='one'/>" + kTwo, 1},
        FaultCase{"SelectedGameWithoutLink",
                  "<game id='1'><promoText>A</promoText><thumbURL>t</thumbURL></game>", 1},
        FaultCase{"SelectedGameWithLowerCaseLink",
                  "<game id='1'><promoText>A</promoText><thumbURL>t</thumbURL><link>x</link></game>", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rotation, ASelfMatchLogsAndFetchesAgainWithoutTakingLaterNodes) {
    tw->app().setIdentifier("com.publisher.A");
    // The first link ends in com.publisher.A, the identifier set above. The second game has the
    // same id and would normally win as the last one, so a title of "A" proves the pass ended at
    // the self-match. It still returns true, as this is not a fault.
    ASSERT_TRUE(feed(game(1, "A", "https://store.example/?id=com.publisher.") + game(1, "Z")));
    EXPECT_TRUE(tw.logged("name matched intersitial"));
    EXPECT_EQ(A::promoText(*promo), "A");
}

TEST(PromoFeed, PicksTheUrlOfThePlatform) {
    using engine::RuntimePlatform;
    EXPECT_EQ(promo_feed::urlFor(RuntimePlatform::Android, "a", "i", "w"), "a");
    EXPECT_EQ(promo_feed::urlFor(RuntimePlatform::IPhonePlayer, "a", "i", "w"), "i");
    // Platforms other than the two mobile ones fall back to the web URL, the last argument.
    EXPECT_EQ(promo_feed::urlFor(RuntimePlatform::Other, "a", "i", "w"), "w");
}

TEST(PromoFeed, SelfMatchIsAnExactSubstringOfANonEmptyIdentifier) {
    EXPECT_TRUE(promo_feed::isSelf("https://store/?id=com.mission120.game&hl=en", "com.mission120.game"));
    EXPECT_FALSE(promo_feed::isSelf("https://store/?id=COM.MISSION120.GAME", "com.mission120.game"));
    // Needs its own rule: a plain substring search finds an empty identifier in any link, and
    // every game would count as this one.
    EXPECT_FALSE(promo_feed::isSelf("https://store/?id=x", ""));
}

TEST(CrossPromoRegistration, EveryFieldAndOperationHasItsName) {
    const engine::TypeInfo* t = app::gameRegistry().find("CrossPromo");
    ASSERT_TRUE(t);
    // Scenes refer to these by string, as kScene does with crossPromoXMLUrlWeb, so renaming one in
    // the registry breaks them without a compile error.
    for (const char* f : {"promoText", "thumbURL", "link", "crossPromoXMLUrlIOS", "crossPromoXMLUrlWeb",
                          "crossPromoXMLUrlAndroid", "www", "thisCanv", "txtTitle", "imgPromo512", "network",
                          "countAds", "pickGame"})
        EXPECT_TRUE(t->field(f)) << f;
    for (const char* h : {"requestVeltoAds", "showVeltoAds", "goPromoGame", "closePromoGame"})
        EXPECT_TRUE(t->handler(h)) << h;
    EXPECT_TRUE(t->routine("setThumb"));
}

TEST(CrossPromoDefaults, FeedUrlsUseThePublishersPaths) {
    // Built without a world or scene, so the URLs read here are the class's own defaults.
    CrossPromo p;
    // Over https: the feed names the links and pictures the game opens and shows.
    for (const std::string* url :
         {&p.crossPromoXMLUrlIOS, &p.crossPromoXMLUrlWeb, &p.crossPromoXMLUrlAndroid})
        EXPECT_TRUE(url->starts_with("https://")) << *url;
    EXPECT_TRUE(p.crossPromoXMLUrlIOS.ends_with("/Int_Feat_Apple.xml"));
    // Web and Android share one feed file; only iOS has its own.
    EXPECT_TRUE(p.crossPromoXMLUrlWeb.ends_with("/Int_Feat_Google.xml"));
    EXPECT_TRUE(p.crossPromoXMLUrlAndroid.ends_with("/Int_Feat_Google.xml"));
}

}  // namespace
