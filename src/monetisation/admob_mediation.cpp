/*
 * Creates, loads and shows the banner, interstitial and rewarded ads for one registered manager
 * that is kept across scene loads. onCreate registers it and starts the SDK; the completion sets
 * initSuccess, and until then requests for these three kinds only log a message. Ad events come
 * back to the handler methods through bind. An earned reward and the closing of the ad each set a
 * flag, and onFrame turns the pair into OnRewardedVideoCompletedEvent. Rewarded ads are requested
 * again after closing or failing, while an interstitial is dropped and waits for the next
 * RequestInterstitial call.
 */
#include "monetisation/admob_mediation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/describe.h"

engine::WorldStatic<engine::Callback<>> AdmobMediation::OnRewardedVideoCompletedEvent;
engine::WorldStatic<engine::Ref<AdmobMediation>> AdmobMediation::_instance;

namespace {
const char* const kNotInitialised = "Zub Mobile ads initialization failed";
}

// The search runs only while no manager is registered. A manager found here is also kept across
// loads, because onCreate skips that step for one that is already registered.
AdmobMediation* AdmobMediation::Instance(engine::World& world) {
    if (!_instance) {
        AdmobMediation* found = world.findObjectOfType<AdmobMediation>();
        if (!found) return nullptr;
        _instance = found;
        world.keepAcrossLoads(&found->object());
    }
    return _instance.get();
}

template <class Args>
std::function<void(const void*, Args)> AdmobMediation::bind(void (AdmobMediation::*handler)(const void*,
                                                                                            const Args&)) {
    // The SDK may outlive this manager; a gone manager ignores its events.
    engine::Ref<AdmobMediation> self(this);
    // The sender is passed on unchanged, since dropInterstitial compares it with the interstitial
    // held now.
    return [self, handler](const void* sender, Args args) {
        if (AdmobMediation* m = self.get()) (m->*handler)(sender, args);
    };
}

void AdmobMediation::onCreate() {
    // If Instance has already registered this manager, neither branch runs. A duplicate asks for
    // its own destruction but still runs the rest of this method, so the steps below check again
    // who is registered.
    if (!_instance) {
        _instance = this;
        world().keepAcrossLoads(&object());
    } else if (_instance.get() != this) {
        world().destroy(&object());
    }
    // A duplicate that destroyed itself ignores the completion: otherwise it would show a banner of
    // its own that no HideBanner call could reach.
    engine::Ref<AdmobMediation> self(this);
    ads::MobileAds::Initialize(world(), [self](ads::InitializationStatus status) {
        if (AdmobMediation* m = self.get(); m && m == _instance.get()) m->HandleInitCompleteAction(status);
    });
    ads::MediationAdapter::Initialize(world());
    // Only the registered manager sets the application id, so a duplicate's GPStartAppID does not
    // replace it.
    if (_instance.get() == this) ads::SplashAds::Instance(world()).setApplicationId(GPStartAppID);
}

void AdmobMediation::HandleInitCompleteAction(ads::InitializationStatus) {
    engine::Log::info("Zub ads initialized");
    // Must be set before the two calls below, which return early without it.
    initSuccess = true;
    if (isRewardedUsed) RequestRewarded();
    ShowBanner();
}

// Builds a new ad object for every request, replacing the one held before. The load starts at
// once; the three-second wait lies in the handlers that schedule this method.
void AdmobMediation::RequestRewarded() {
    if (!initSuccess) {
        engine::Log::info(kNotInitialised);
        return;
    }
    rewardedAd = ads::RewardedAd::Create(world(), admobRewardedID);
    // The handlers are subscribed before LoadAd, so that an event raised during the load finds
    // them in place.
    rewardedAd->OnAdLoaded.subscribe(bind(&AdmobMediation::HandleRewardedAdLoaded));
    rewardedAd->OnAdFailedToLoad.subscribe(bind(&AdmobMediation::HandleRewardedAdFailedToLoad));
    rewardedAd->OnAdOpening.subscribe(bind(&AdmobMediation::HandleRewardedAdOpening));
    rewardedAd->OnAdFailedToShow.subscribe(bind(&AdmobMediation::HandleRewardedAdFailedToShow));
    rewardedAd->OnUserEarnedReward.subscribe(bind(&AdmobMediation::HandleUserEarnedReward));
    rewardedAd->OnAdClosed.subscribe(bind(&AdmobMediation::HandleRewardedAdClosed));
    engine::Log::info("Zub calling to request new ad after 3 seconds");
    adRequestRV = ads::AdRequest{};
    rewardedAd->LoadAd(adRequestRV);
}

// adPlacement true picks the loading-screen unit, false the in-game one. Both share the single
// interstitialAd slot, so a new request replaces whichever ad was there, and later events from the
// old one no longer match in dropInterstitial.
void AdmobMediation::RequestInterstitial(bool adPlacement) {
    if (!initSuccess) {
        engine::Log::info(kNotInitialised);
        return;
    }
    const std::string& unit = adPlacement ? AdmobLoadingID : admobInterstitialID;
    interstitialAd = ads::InterstitialAd::Create(world(), unit);
    interstitialAd->OnAdLoaded.subscribe(bind(&AdmobMediation::HandleOnAdLoaded));
    interstitialAd->OnAdFailedToLoad.subscribe(bind(&AdmobMediation::HandleOnAdFailedToLoad));
    interstitialAd->OnAdOpening.subscribe(bind(&AdmobMediation::HandleOnAdOpened));
    interstitialAd->OnAdClosed.subscribe(bind(&AdmobMediation::HandleOnAdClosed));
    interstitialAd->OnAdLeavingApplication.subscribe(bind(&AdmobMediation::HandleOnAdLeavingApplication));
    adRequestINT = ads::AdRequest{};
    interstitialAd->LoadAd(adRequestINT);
}

void AdmobMediation::ShowBanner() {
    if (!initSuccess) {
        engine::Log::info(kNotInitialised);
        return;
    }
    // There is no separate show call for the banner here: creating the view and loading it is the
    // whole sequence.
    bannerView = ads::BannerView::Create(world(), admobBannerID, ads::AdSize::SmartBanner(), bannerPosition);
    adRequestBAN = ads::AdRequest{};
    bannerView->LoadAd(adRequestBAN);
}

void AdmobMediation::HideBanner() {
    engine::Log::info("Hide Banner Called");
    if (!bannerView) return;
    // The view is hidden but not released, so currentBanner still returns it.
    bannerView->Hide();
}

void AdmobMediation::ShowInterstitial() {
    // An ad that is missing or still loading makes this a silent no-op, and the caller gets no
    // result to tell the difference.
    if (!interstitialAd || !interstitialAd->IsLoaded()) return;
    interstitialAd->Show();
}

bool AdmobMediation::IsRewardedVideoAvailable() {
    return rewardedAd && rewardedAd->IsLoaded();
}

void AdmobMediation::ShowRewarded() {
    // ShowRewarded does nothing without a loaded ad, so callers that need to know should ask
    // IsRewardedVideoAvailable first.
    if (!IsRewardedVideoAvailable()) return;
    rewardedAd->Show();
}

void AdmobMediation::ShowSplashAd() {
    ads::SplashAds::Instance(world()).showSplash(nullptr);
}

void AdmobMediation::RateUs() {
    world().app().openURL("https://" + storeHost + "/store/apps/details?id=" + world().app().identifier());
}

void AdmobMediation::MoreFun() {
    world().app().openURL(moreFunURL);
}

void AdmobMediation::HandleRewardedAdLoaded(const void*, const ads::EventArgs&) {
    engine::Log::info("Zub HandleRewardedAdLoaded event received");
}

void AdmobMediation::HandleRewardedAdFailedToLoad(const void*, const ads::AdErrorEventArgs& args) {
    engine::Log::info("Zub HandleRewardedAdFailedToLoad event received with message: " + args.Message);
    // A failed load schedules another request, and that one does the same if it fails, so attempts
    // continue for as long as loading fails.
    invoke("RequestRewarded", 3.0f);
}

void AdmobMediation::HandleRewardedAdOpening(const void*, const ads::EventArgs&) {
    engine::Log::info("Zub HandleRewardedAdOpening event received");
}

void AdmobMediation::HandleRewardedAdFailedToShow(const void*, const ads::AdErrorEventArgs& args) {
    engine::Log::info("Zub HandleRewardedAdFailedToShow event received with message: " + args.Message);
    // An ad that could not be shown is not tried again; the scheduled request replaces it with a
    // fresh one.
    invoke("RequestRewarded", 3.0f);
}

void AdmobMediation::HandleRewardedAdClosed(const void*, const ads::EventArgs&) {
    engine::Log::info("Zub HandleRewardedAdClosed event received");
    invoke("RequestRewarded", 3.0f);
    // Only records the closing. The reward is paid out by onFrame, which also lets the reward
    // event arrive before or after this one within the same frame.
    isAdClosed = true;
}

namespace {
// A double in its shortest round-trip text, as std::to_chars writes it: the fewest digits that read
// back as the same double, in fixed notation unless scientific is shorter (10 as "10", 2.5 as "2.5",
// 1e-07 as "1e-07"). Written out because not every standard library of the web build has it.
std::string shortest(const char* format, double v, int maxPrecision) {
    // Ample room: defaultText asks for fixed notation only below 1e21, so the longest text has a
    // sign, 21 digits, the point and 40 decimals.
    char buf[512];
    // Precision grows from 0, so the first text that reads back equal is also the shortest in this
    // format. For 2.5, precision 0 fails and precision 1 gives "2.5".
    for (int precision = 0; precision <= maxPrecision; ++precision) {
        std::snprintf(buf, sizeof buf, format, precision, v);
        if (std::strtod(buf, nullptr) == v) return buf;
    }
    // Empty means that no precision up to the limit reproduced the value, as with 1e-300 in fixed
    // notation with 40 decimals.
    return {};
}

std::string defaultText(double v) {
    // Infinity and NaN are handled apart; NaN never compares equal to itself, so the search would
    // find nothing.
    if (!std::isfinite(v)) return std::to_string(v);
    // Seventeen significant digits identify any double, and this limit allows eighteen, so the
    // scientific text is there to fall back on when the fixed one is empty.
    const std::string scientific = shortest("%.*e", v, 17);
    const std::string fixed = std::fabs(v) < 1e21 ? shortest("%.*f", v, 40) : std::string();
    // A tie goes to fixed notation. 10 stays "10" against "1e+01", but 100000 becomes "1e+05",
    // which is one character shorter.
    return !fixed.empty() && fixed.size() <= scientific.size() ? fixed : scientific;
}
}  // namespace

void AdmobMediation::HandleUserEarnedReward(const void*, const ads::Reward& args) {
    engine::Log::info("Zub HandleRewardedAdRewarded event received for " + defaultText(args.Amount) + " " +
                      args.Type);
    // The reward is only noted here; it is announced once the ad has closed.
    isRewarded = true;
}

void AdmobMediation::HandleOnAdLoaded(const void*, const ads::EventArgs&) {
    engine::Log::info("HandleAdLoaded event received");
}

void AdmobMediation::HandleOnAdFailedToLoad(const void* sender, const ads::AdErrorEventArgs& args) {
    engine::Log::info("Int HandleFailedToReceiveAd event received with message: " + args.Message);
    // Dropping the failed ad empties the slot. Unlike the rewarded ad, no new request is
    // scheduled.
    dropInterstitial(sender);
}

void AdmobMediation::HandleOnAdOpened(const void*, const ads::EventArgs&) {
    engine::Log::info("HandleAdOpened event received");
}

void AdmobMediation::HandleOnAdClosed(const void* sender, const ads::EventArgs&) {
    engine::Log::info("HandleAdClosed event received");
    dropInterstitial(sender);
}

void AdmobMediation::dropInterstitial(const void* sender) {
    // Only the interstitial that raised the event goes: closing the loading scene's ad must not
    // throw away the in-game one requested while it was showing.
    if (!interstitialAd || interstitialAd.get() != sender) return;
    // Destroy comes first because reset gives up the pointer needed to call it. With the slot
    // empty, ShowInterstitial does nothing until another ad is requested.
    interstitialAd->Destroy();
    interstitialAd.reset();
}

void AdmobMediation::HandleOnAdLeavingApplication(const void*, const ads::EventArgs&) {
    engine::Log::info("HandleAdLeavingApplication event received");
}

// Waits for the closing flag, so listeners are not called while the ad is still open. An ad closed
// without a reward just clears that flag.
void AdmobMediation::onFrame() {
    if (!isAdClosed) return;
    if (isRewarded) {
        // Cleared before the event is raised, so the same reward is not still pending while
        // listeners run.
        isRewarded = false;
        OnRewardedVideoCompletedEvent.value().raise();
    }
    isAdClosed = false;
}

void AdmobMediation::describe(engine::Describe<AdmobMediation>& d) {
    d.field("moreFunURL", &AdmobMediation::moreFunURL)
        .field("bannerPosition", &AdmobMediation::bannerPosition)
        .field("isRewardedUsed", &AdmobMediation::isRewardedUsed)
        .field("admobBannerID", &AdmobMediation::admobBannerID)
        .field("admobInterstitialID", &AdmobMediation::admobInterstitialID)
        .field("admobRewardedID", &AdmobMediation::admobRewardedID)
        .field("AdmobLoadingID", &AdmobMediation::AdmobLoadingID)
        .field("GPStartAppID", &AdmobMediation::GPStartAppID)
        .field("storeHost", &AdmobMediation::storeHost)
        .field("interstitialAd", &AdmobMediation::interstitialAd)
        .field("bannerView", &AdmobMediation::bannerView)
        .field("rewardedAd", &AdmobMediation::rewardedAd)
        .field("_instance", &AdmobMediation::_instance)
        .field("OnRewardedVideoCompletedEvent", &AdmobMediation::OnRewardedVideoCompletedEvent)
        .field("initSuccess", &AdmobMediation::initSuccess)
        .field("adRequestRV", &AdmobMediation::adRequestRV)
        .field("adRequestINT", &AdmobMediation::adRequestINT)
        .field("adRequestBAN", &AdmobMediation::adRequestBAN)
        .field("isAdClosed", &AdmobMediation::isAdClosed)
        .field("isRewarded", &AdmobMediation::isRewarded);
    // These names are text, not checked by the compiler: "RequestRewarded" has to match the string
    // the rewarded-ad handlers pass to invoke.
    d.handler("RequestRewarded", &AdmobMediation::RequestRewarded)
        .handler("RequestInterstitial", &AdmobMediation::RequestInterstitial)
        .handler("ShowBanner", &AdmobMediation::ShowBanner)
        .handler("HideBanner", &AdmobMediation::HideBanner)
        .handler("ShowInterstitial", &AdmobMediation::ShowInterstitial)
        .handler("IsRewardedVideoAvailable", &AdmobMediation::IsRewardedVideoAvailable)
        .handler("ShowRewarded", &AdmobMediation::ShowRewarded)
        .handler("ShowSplashAd", &AdmobMediation::ShowSplashAd)
        .handler("RateUs", &AdmobMediation::RateUs)
        .handler("MoreFun", &AdmobMediation::MoreFun);
}

void registerMonetisationTypes(engine::Registry& registry) {
    registry.add<AdmobMediation>("AdmobMediation");
}
