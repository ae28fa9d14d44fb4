/*
 * Drives a simulated ad network, first on its own and then through the AdmobMediation component
 * that requests and shows ads on it. A test creates ads with the ads:: factories, subscribes to
 * their events, moves the world's clock so that pending loads complete, and ends a full-screen ad
 * with closeShowing. The network is looked up from a world, so two TestWorlds have separate ad
 * state. Order matters throughout: fill, cap, delay and manual initialisation are set before the
 * call they affect, and a load needs time to pass before Show can succeed.
 */
#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "monetisation/admob_mediation.h"
#include "platform/ads.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {

// GoogleTest builds a new fixture for each test, and with it a new world, so shown counts, caps
// and fill settings from one test do not reach the next.
class AdNetworkTest : public ::testing::Test {
  protected:
    ads::AdNetwork& network() { return ads::AdNetwork::of(world.world()); }
    TestWorld world;
};

TEST_F(AdNetworkTest, InitialisationCompletesAtOnceOrOnCommand) {
    int done = 0;
    // The counter is read with no frame in between, so by default the callback has to run inside
    // Initialize itself.
    ads::MobileAds::Initialize(world.world(), [&](ads::InitializationStatus) { ++done; });
    EXPECT_EQ(done, 1);

    // A second world is needed because the fixture's network has just been initialised. Manual
    // mode has to be switched on before Initialize, which otherwise completes at once.
    TestWorld manual;
    ads::AdNetwork& n = ads::AdNetwork::of(manual.world());
    n.setManualInitialization(true);
    int later = 0;
    ads::MobileAds::Initialize(manual.world(), [&](ads::InitializationStatus) { ++later; });
    // A hundred frames show that passing time does not finish a manual initialisation;
    // completeInitialization does, and it runs the callback that was waiting.
    manual.frames(100);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(n.initialized());
    n.completeInitialization();
    EXPECT_EQ(later, 1);
    ads::MobileAds::Initialize(manual.world(), [&](ads::InitializationStatus) { ++later; });
    EXPECT_EQ(later, 2);  // already initialised: at once
}

TEST_F(AdNetworkTest, LoadsCompleteAfterTheDelayInUnscaledTime) {
    network().setLoadDelay(2);
    auto ad = ads::InterstitialAd::Create(world.world(), "unit-a");
    int loaded = 0;
    // Subscribed before LoadAd so that the event cannot be missed. The lambda captures ad by
    // reference: a captured copy of the shared pointer would make the ad's own handler keep the ad
    // alive.
    ad->OnAdLoaded.subscribe([&](const void* sender, ads::EventArgs) {
        EXPECT_EQ(sender, ad.get());
        ++loaded;
    });
    world->time().setScale(0);  // a paused game still receives its ads
    ad->LoadAd(ads::AdRequest{});
    // The two steps straddle the delay of 2 s: 1.9 s is still short of it, and 1.9 + 0.2 = 2.1 s
    // is past it.
    world.advance(1.9);
    EXPECT_FALSE(ad->IsLoaded());
    world.advance(0.2);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(loaded, 1);
}

TEST_F(AdNetworkTest, FillSwitchedOffForOneKindFailsItsLoadsWithAMessage) {
    // Fill is switched per kind. The interstitial loaded alongside is the control: it must still
    // fill, which shows that the switch does not spill over to other kinds.
    network().setFill(ads::AdKind::Rewarded, false);
    auto rewarded = ads::RewardedAd::Create(world.world(), "rv");
    auto interstitial = ads::InterstitialAd::Create(world.world(), "int");
    std::string message;
    rewarded->OnAdFailedToLoad.subscribe([&](const void*, ads::AdErrorEventArgs e) { message = e.Message; });
    rewarded->LoadAd(ads::AdRequest{});
    interstitial->LoadAd(ads::AdRequest{});
    // The load delay is left at its default here, and 1.1 s is enough for it to run out.
    world.advance(1.1);
    EXPECT_FALSE(rewarded->IsLoaded());
    EXPECT_EQ(message, "No fill");
    EXPECT_TRUE(interstitial->IsLoaded());
}

// Loads of full-screen ads completing at these seconds of unscaled time under a 60 s cap: only those
// 60 s or more after the last fill fill; the others fail through OnAdFailedToLoad.
TEST_F(AdNetworkTest, TheFrequencyCapFillsOneFullScreenAdPerPeriodAndFailsTheRest) {
    network().setFrequencyCap(60);
    // With no delay a load completes in the frame after it is requested, so the times in the table
    // are also, to within a frame, the completion times.
    network().setLoadDelay(0);
    // Interstitial and rewarded ads share one cap, and banners are outside it. The fill at 1 s
    // blocks 10 and 30. The one at 61.5 comes 60.5 s after it and fills, so neither the failures
    // nor the banner at 40 restarted the period. Then 100 is 38.5 s after 61.5 and fails, while
    // 122 is 60.5 s after it and fills.
    const struct {
        double at;
        ads::AdKind kind;
        bool fills;
    } loads[] = {
        {1, ads::AdKind::Interstitial, true},   {10, ads::AdKind::Interstitial, false},
        {30, ads::AdKind::Rewarded, false},     {40, ads::AdKind::Banner, true},
        {61.5, ads::AdKind::Rewarded, true},    {100, ads::AdKind::Interstitial, false},
        {122, ads::AdKind::Interstitial, true},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.at);
        // The table holds absolute times but advance takes a duration. Subtracting the current
        // clock also absorbs the frame run at the end of the previous pass, so errors do not add
        // up.
        world.advance(l.at - world->time().unscaledNow());
        std::string failure = "none";
        bool loaded = false;
        // Holds the ad through its base type after the branch's own pointer goes out of scope, so
        // that it lives until its load completes and can be asked IsLoaded afterwards.
        std::shared_ptr<ads::Ad> keep;
        // Both handlers are shared by the three branches. The starting values "none" and false
        // remain if an event is not raised, so the checks below also catch a load that reports
        // nothing at all.
        const auto onFail = [&](const void*, ads::AdErrorEventArgs e) { failure = e.Message; };
        const auto onLoad = [&](const void*, ads::EventArgs) { loaded = true; };
        if (l.kind == ads::AdKind::Interstitial) {
            auto ad = ads::InterstitialAd::Create(world.world(), "int");
            ad->OnAdFailedToLoad.subscribe(onFail);
            ad->OnAdLoaded.subscribe(onLoad);
            ad->LoadAd(ads::AdRequest{});
            keep = ad;
        } else if (l.kind == ads::AdKind::Rewarded) {
            auto ad = ads::RewardedAd::Create(world.world(), "rv");
            ad->OnAdFailedToLoad.subscribe(onFail);
            ad->OnAdLoaded.subscribe(onLoad);
            ad->LoadAd(ads::AdRequest{});
            keep = ad;
        } else {
            auto ad = ads::BannerView::Create(world.world(), "ban", ads::AdSize::SmartBanner(),
                                              ads::AdPosition::Top);
            ad->OnAdFailedToLoad.subscribe(onFail);
            ad->OnAdLoaded.subscribe(onLoad);
            ad->LoadAd(ads::AdRequest{});
            keep = ad;
        }
        // One frame is what a load without delay needs to complete; checking earlier would find
        // neither event raised.
        world.frames(1);
        EXPECT_EQ(loaded, l.fills);
        EXPECT_EQ(keep->IsLoaded(), l.fills);
        EXPECT_EQ(failure, l.fills ? "none" : "Frequency cap reached");
    }
}

TEST_F(AdNetworkTest, WithoutACapEveryLoadFillsAndNoFillStillSaysSo) {
    // Zero is the default and means no cap. The three loads below are about 1.1 s apart, so under
    // a 60 s cap the second and third would fail.
    EXPECT_EQ(network().frequencyCap(), 0.0);
    for (int i = 0; i < 3; ++i) {
        auto ad = ads::InterstitialAd::Create(world.world(), "int");
        ad->LoadAd(ads::AdRequest{});
        world.advance(1.1);
        EXPECT_TRUE(ad->IsLoaded()) << i;
    }
    // Cap and missing fill now apply together, about a second after the last successful load. The
    // message has to be the one for missing fill, so that reason takes precedence over the cap.
    network().setFrequencyCap(60);
    network().setFill(ads::AdKind::Interstitial, false);
    auto ad = ads::InterstitialAd::Create(world.world(), "int");
    std::string message;
    ad->OnAdFailedToLoad.subscribe([&](const void*, ads::AdErrorEventArgs e) { message = e.Message; });
    ad->LoadAd(ads::AdRequest{});
    world.advance(1.1);
    EXPECT_EQ(message, "No fill");
}

TEST_F(AdNetworkTest, AShownInterstitialStaysShowingUntilClosedAndAloneOnScreen) {
    auto first = ads::InterstitialAd::Create(world.world(), "one");
    auto second = ads::InterstitialAd::Create(world.world(), "two");
    std::vector<std::string> events;
    first->OnAdOpening.subscribe([&](const void*, ads::EventArgs) { events.push_back("open"); });
    first->OnAdClosed.subscribe([&](const void*, ads::EventArgs) { events.push_back("closed"); });
    first->LoadAd(ads::AdRequest{});
    second->LoadAd(ads::AdRequest{});
    world.advance(1.1);
    first->Show();
    // Show uses the ad up: it stops counting as loaded as soon as it is on screen, not when it
    // closes.
    EXPECT_FALSE(first->IsLoaded());
    // Half a minute on screen shows that an ad does not close by itself; a test has to call
    // closeShowing.
    world.advance(30);
    EXPECT_EQ(network().showing(), first.get());
    // A refused Show must not use the second ad up, so it stays loaded and the shown count stays
    // at 1.
    second->Show();  // the first still covers the screen
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_EQ(network().shownCount(ads::AdKind::Interstitial), 1);
    // The result tells whether an ad was there to close: true here, and false for the repeated
    // call below, which finds the screen free. An empty optional closes without a reward.
    EXPECT_TRUE(network().closeShowing(std::nullopt));
    EXPECT_EQ(events, (std::vector<std::string>{"open", "closed"}));
    EXPECT_FALSE(network().closeShowing(std::nullopt));
    first->Show();  // shown once: not loaded any more
    EXPECT_EQ(network().shownCount(ads::AdKind::Interstitial), 1);
}

TEST_F(AdNetworkTest, ARewardedAdEarnsItsRewardBeforeItCloses) {
    auto ad = ads::RewardedAd::Create(world.world(), "rv");
    std::vector<std::string> events;
    ad->OnUserEarnedReward.subscribe([&](const void*, ads::Reward r) {
        events.push_back("reward " + r.Type + " " + std::to_string(static_cast<int>(r.Amount)));
    });
    ad->OnAdClosed.subscribe([&](const void*, ads::EventArgs) { events.push_back("closed"); });
    ad->OnAdFailedToShow.subscribe(
        [&](const void*, ads::AdErrorEventArgs e) { events.push_back("failed " + e.Message); });
    // Showing before any load raises the failure event, which is the first entry expected below.
    ad->Show();
    ad->LoadAd(ads::AdRequest{});
    world.advance(1.1);
    ad->Show();
    // Closing with a reward raises OnUserEarnedReward first and OnAdClosed second. The handler
    // casts the amount to int, so 10 is recorded as "reward coins 10".
    network().closeShowing(ads::Reward{"coins", 10});
    // The same object can be loaded again after its close. This second round ends without a reward
    // and therefore adds just one more "closed".
    ad->LoadAd(ads::AdRequest{});
    world.advance(1.1);
    ad->Show();
    network().closeShowing(std::nullopt);
    EXPECT_EQ(events,
              (std::vector<std::string>{"failed Ad is not ready", "reward coins 10", "closed", "closed"}));
}

TEST_F(AdNetworkTest, BannersShowOnceLoadedInTheirPositionUntilHidden) {
    // Fixes the names, order and numbers of the positions, from Top = 0 to Center = 6. Reordering
    // the enum would fail here.
    const std::pair<const char*, ads::AdPosition> positions[] = {
        {"Top", ads::AdPosition::Top},
        {"Bottom", ads::AdPosition::Bottom},
        {"TopLeft", ads::AdPosition::TopLeft},
        {"TopRight", ads::AdPosition::TopRight},
        {"BottomLeft", ads::AdPosition::BottomLeft},
        {"BottomRight", ads::AdPosition::BottomRight},
        {"Center", ads::AdPosition::Center}};
    // The null pointer carries no data; its type selects which enum's entries are returned.
    const auto entries = ads::enumEntries(static_cast<ads::AdPosition*>(nullptr));
    // An ASSERT, because the loop indexes positions by the entry number and a longer list would
    // read past the end of the array.
    ASSERT_EQ(entries.size(), 7u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(std::string(entries[i].name), positions[i].first);
        EXPECT_EQ(entries[i].value, static_cast<int>(positions[i].second));
        EXPECT_EQ(entries[i].value, static_cast<int>(i));
    }
    auto a = ads::BannerView::Create(world.world(), "ban", ads::AdSize::SmartBanner(),
                                     ads::AdPosition::BottomLeft);
    a->LoadAd(ads::AdRequest{});
    // LoadAd alone puts nothing on screen. The banner becomes visible when its load completes,
    // without a call to Show.
    EXPECT_FALSE(a->visible());
    world.advance(1.1);
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(a->position(), ads::AdPosition::BottomLeft);
    auto b =
        ads::BannerView::Create(world.world(), "ban", ads::AdSize::SmartBanner(), ads::AdPosition::Center);
    b->LoadAd(ads::AdRequest{});
    world.advance(1.1);
    // Hiding affects just this view. The hidden banner still exists, so it remains the newest one
    // and is included in bannerCount, and both banners count as shown.
    b->Hide();
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(network().newestBanner(), b);
    EXPECT_EQ(network().bannerCount(), 2u);
    EXPECT_EQ(network().shownCount(ads::AdKind::Banner), 2);
}

TEST_F(AdNetworkTest, ADestroyedAdRaisesNoMoreEvents) {
    auto ad = ads::InterstitialAd::Create(world.world(), "int");
    int events = 0;
    ad->OnAdLoaded.subscribe([&](const void*, ads::EventArgs) { ++events; });
    ad->LoadAd(ads::AdRequest{});
    // Destroyed while its load is still pending. The 2 s that follow are longer than the default
    // delay, so a load that was still alive would have raised OnAdLoaded by then.
    ad->Destroy();
    world.advance(2);
    ad->Show();
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(network().showing(), nullptr);
}

TEST_F(AdNetworkTest, TheSplashShowsAtMostOncePerRunAndTheAdapterInitialises) {
    // The reference is kept so that its address can be compared later: repeated Instance calls for
    // one world must return the same object.
    ads::SplashAds& splash = ads::SplashAds::Instance(world.world());
    for (int i = 0; i < 5; ++i) ads::SplashAds::Instance(world.world()).showSplash();
    EXPECT_EQ(&ads::SplashAds::Instance(world.world()), &splash);
    EXPECT_EQ(network().splashShownCount(), 1);
    // Showing the splash does not initialise the mediation adapter; that takes its own call.
    EXPECT_FALSE(network().adapterInitialized());
    ads::MediationAdapter::Initialize(world.world());
    EXPECT_TRUE(network().adapterInitialized());
}

// The ads manager over the simulated network.
class AdsManager : public ::testing::Test {
  protected:
    // Builds a scene with one manager. The name is used twice, for the object and for
    // GPStartAppID, so the splash's applicationId later tells which scene's manager set it up. The
    // name goes into the JSON unescaped and must not contain quotes or backslashes.
    static std::string scene(const std::string& name, bool rewarded) {
        return R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "AdmobMediation",
            "isRewardedUsed": )" +
               (rewarded ? "true" : "false") + R"(, "admobBannerID": "ban", "admobInterstitialID": "int",
            "admobRewardedID": "rv", "AdmobLoadingID": "load", "GPStartAppID": ")" +
               name + R"("}]}]})";
    }
    // Dereferences the current instance, so a scene with an AdmobMediation has to be loaded first.
    AdmobMediation& manager() { return *AdmobMediation::Instance(world.world()); }
    ads::AdNetwork& network() { return ads::AdNetwork::of(world.world()); }
    TestWorld world;
};

TEST_F(AdsManager, InitialisesAdapterAndSplashAndShowsTheFirstBanner) {
    ASSERT_TRUE(world.loadScene(scene("Ads", true)));
    EXPECT_TRUE(world.logged("Zub ads initialized"));
    EXPECT_TRUE(network().adapterInitialized());
    EXPECT_EQ(ads::SplashAds::Instance(world.world()).applicationId(), "Ads");
    // Loading the scene is enough to request the rewarded ad, since isRewardedUsed is true here;
    // no time has passed yet.
    EXPECT_EQ(network().newestUnit(ads::AdKind::Rewarded), "rv");
    world.advance(1.1);
    EXPECT_TRUE(network().newestBanner()->visible());
    EXPECT_TRUE(manager().IsRewardedVideoAvailable());
    for (int pass = 0; pass < 3; ++pass) manager().ShowSplashAd();  // the menu asks in every GUI pass
    EXPECT_EQ(network().splashShownCount(), 1);
}

TEST_F(AdsManager, ADuplicateInALaterSceneDestroysItselfAndShowsNothing) {
    ASSERT_TRUE(world.loadScene(scene("First", false)));
    // Kept across the second load so that the check below can tell the surviving manager from a
    // newly created one.
    AdmobMediation* first = &manager();
    world.frames(1);
    ASSERT_TRUE(world.loadScene(scene("Second", false), "second.json"));
    world.frames(2);
    EXPECT_EQ(AdmobMediation::Instance(world.world()), first);
    EXPECT_EQ(world->findByPath("/Second"), nullptr);
    EXPECT_NE(world->findByPath("/First"), nullptr);
    // A single banner means the duplicate went away before requesting its own; the splash likewise
    // still carries the first scene's id.
    EXPECT_EQ(network().bannerCount(), 1u);
    EXPECT_EQ(ads::SplashAds::Instance(world.world()).applicationId(), "First");
}

TEST_F(AdsManager, TheRewardIsHandedOutOnceInTheFrameAfterTheClose) {
    ASSERT_TRUE(world.loadScene(scene("Ads", false)));
    int handed = 0;
    AdmobMediation::OnRewardedVideoCompletedEvent.value().subscribe([&] { ++handed; });
    AdmobMediation& m = manager();
    // The handlers are called directly, with no ad and a null sender, so that the test controls
    // the order in which reward and close arrive.
    m.HandleUserEarnedReward(nullptr, ads::Reward{"coins", 2.5});
    EXPECT_TRUE(world.logged("Zub HandleRewardedAdRewarded event received for 2.5 coins"));
    m.HandleRewardedAdClosed(nullptr, ads::EventArgs{});
    EXPECT_EQ(handed, 0);  // never from inside an SDK event
    world.frames(1);
    EXPECT_EQ(handed, 1);
    world.frames(5);
    EXPECT_EQ(handed, 1);

    m.HandleRewardedAdClosed(nullptr, ads::EventArgs{});  // closed without a reward
    world.frames(1);
    EXPECT_EQ(handed, 1);
    // Handing out needs both a reward and a close. This reward has no close after it yet, so three
    // frames change nothing; the close below releases it and takes the count from 1 to 2.
    m.HandleUserEarnedReward(nullptr, ads::Reward{"coins", 10});  // after its close was handled
    world.frames(3);
    EXPECT_EQ(handed, 1);
    m.HandleRewardedAdClosed(nullptr, ads::EventArgs{});
    world.frames(1);
    EXPECT_EQ(handed, 2);
    EXPECT_TRUE(world.logged("Zub HandleRewardedAdRewarded event received for 10 coins"));
}

TEST_F(AdsManager, ClosingAnOlderInterstitialKeepsTheOneRequestedMeanwhile) {
    ASSERT_TRUE(world.loadScene(scene("Ads", false)));
    AdmobMediation& m = manager();
    m.RequestInterstitial(true);
    world.advance(1.1);
    m.ShowInterstitial();
    // Requested while the first ad is still on screen, so the manager's current interstitial is
    // already the new one when the older ad closes. Clearing it on any close would lose this
    // request.
    m.RequestInterstitial(false);
    world.advance(1.1);
    network().closeShowing(std::nullopt);
    EXPECT_TRUE(world.logged("HandleAdClosed event received"));
    ASSERT_NE(m.currentInterstitial(), nullptr);
    EXPECT_EQ(m.currentInterstitial()->adUnitId(), "int");
    m.ShowInterstitial();
    EXPECT_EQ(network().shownCount(ads::AdKind::Interstitial), 2);
    // This time the ad being closed is the current one, so the manager does let go of it.
    network().closeShowing(std::nullopt);
    EXPECT_EQ(m.currentInterstitial(), nullptr);
}

TEST_F(AdsManager, HideBannerHidesOnlyTheNewestBannerView) {
    ASSERT_TRUE(world.loadScene(scene("Ads", false)));
    AdmobMediation& m = manager();
    ads::BannerView* first = m.currentBanner();  // shown at the initialisation
    // Creates another view instead of reusing the first, and the manager's current banner moves on
    // to it.
    m.ShowBanner();
    ads::BannerView* second = m.currentBanner();
    ASSERT_NE(first, second);
    // Both banners must have loaded, or the second would be invisible even without HideBanner.
    world.advance(1.1);
    m.HideBanner();
    EXPECT_FALSE(second->visible());
    EXPECT_TRUE(first->visible());
    EXPECT_EQ(network().bannerCount(), 2u);
}

// A gameplay scene reduced to its ads manager and play controller.
TEST_F(AdsManager, TheNextSceneShowsTheLoadingInterstitialAndKeepsItsOwnRequest) {
    // Loaded twice below. The manager from the first load survives the second, carrying the
    // interstitial it requested in between.
    const std::string play = R"({"objects": [
        {"name": "Ads", "components": [{"type": "AdmobMediation", "admobInterstitialID": "int", "AdmobLoadingID": "load"}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]}]})";
    ASSERT_TRUE(world.loadScene(play, "play.json"));
    world.frames(1);
    manager().RequestInterstitial(true);  // what the loading scene asks for
    world.advance(1.1);
    ASSERT_TRUE(world.loadScene(play, "play.json"));
    EXPECT_EQ(network().shownCount(ads::AdKind::Interstitial), 1);  // shown as the play controller is created
    world.frames(1);
    // After showing the loading ad the manager has requested the play scene's own unit, while the
    // loading ad still covers the screen.
    EXPECT_EQ(network().newestUnit(ads::AdKind::Interstitial), "int");
    world.advance(1.1);
    // Closes the loading ad. The request made meanwhile must survive that, since the pause below
    // is what shows it and raises the count to 2.
    network().closeShowing(std::nullopt);
    ASSERT_NE(manager().currentInterstitial(), nullptr);
    EXPECT_TRUE(manager().currentInterstitial()->IsLoaded());
    GameManager::instance->btn_pause();
    EXPECT_EQ(network().shownCount(ads::AdKind::Interstitial), 2);
}

}  // namespace
