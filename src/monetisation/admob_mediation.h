#pragma once
// The ads manager: the one entry point for every advertisement and for the rate-us and more-games
// links. The first one lives across scene loads; later duplicates destroy themselves.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/engine_fwd.h"

class AdmobMediation : public engine::Behaviour {
  public:
    std::string moreFunURL;
    ads::AdPosition bannerPosition = ads::AdPosition::Top;
    bool isRewardedUsed = false;
    std::string admobBannerID;
    std::string admobInterstitialID;
    std::string admobRewardedID;
    std::string AdmobLoadingID;
    std::string GPStartAppID;
    /// Host of the store's app-details page that RateUs opens.
    std::string storeHost = "play.google.com";

    /// Called when a rewarded ad has been closed after earning its reward.
    static engine::WorldStatic<engine::Callback<>> OnRewardedVideoCompletedEvent;

    /// The registered manager, or the first live one (which is then registered); null when none.
    static AdmobMediation* Instance(engine::World& world);

    void RequestRewarded();
    void RequestInterstitial(bool adPlacement);
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    bool IsRewardedVideoAvailable();
    void ShowRewarded();
    void ShowSplashAd();
    void RateUs();
    void MoreFun();

    void HandleRewardedAdLoaded(const void* sender, const ads::EventArgs& args);
    void HandleRewardedAdFailedToLoad(const void* sender, const ads::AdErrorEventArgs& args);
    void HandleRewardedAdOpening(const void* sender, const ads::EventArgs& args);
    void HandleRewardedAdFailedToShow(const void* sender, const ads::AdErrorEventArgs& args);
    void HandleRewardedAdClosed(const void* sender, const ads::EventArgs& args);
    void HandleUserEarnedReward(const void* sender, const ads::Reward& args);
    void HandleOnAdLoaded(const void* sender, const ads::EventArgs& args);
    void HandleOnAdFailedToLoad(const void* sender, const ads::AdErrorEventArgs& args);
    void HandleOnAdOpened(const void* sender, const ads::EventArgs& args);
    void HandleOnAdClosed(const void* sender, const ads::EventArgs& args);
    void HandleOnAdLeavingApplication(const void* sender, const ads::EventArgs& args);

    void onCreate() override;
    void onFrame() override;

    /// The SDK objects the manager holds (for tests and the scenario runner).
    ads::InterstitialAd* currentInterstitial() const { return interstitialAd.get(); }
    ads::RewardedAd* currentRewarded() const { return rewardedAd.get(); }
    ads::BannerView* currentBanner() const { return bannerView.get(); }

    static void describe(engine::Describe<AdmobMediation>& d);

  private:
    void HandleInitCompleteAction(ads::InitializationStatus status);
    /// Destroys the current interstitial if it is `sender`.
    void dropInterstitial(const void* sender);
    template <class Args>
    std::function<void(const void*, Args)> bind(void (AdmobMediation::*handler)(const void*, const Args&));

    std::shared_ptr<ads::InterstitialAd> interstitialAd;
    std::shared_ptr<ads::BannerView> bannerView;
    std::shared_ptr<ads::RewardedAd> rewardedAd;
    static engine::WorldStatic<engine::Ref<AdmobMediation>> _instance;
    bool initSuccess = false;
    ads::AdRequest adRequestRV, adRequestINT, adRequestBAN;
    bool isAdClosed = false;
    bool isRewarded = false;
};

/// Registers AdmobMediation.
void registerMonetisationTypes(engine::Registry& registry);
