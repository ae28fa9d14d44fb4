#include <gtest/gtest.h>

#include "app/game.h"

namespace {

struct Names {
    const char* type;
    std::vector<const char*> fields, operations, routines;
};

// Every field and operation of the flow and ads behaviours is reachable by its own name.
TEST(FlowRegistration, EveryNamedFieldAndOperationIsRegistered) {
    const Names all[] = {
        {"LevelManager",
         {"Levels", "Player", "respawnPlayer", "playerSpawns", "curLevel", "testLevel", "testLevelNum"},
         {},
         {}},
        {"GameManager",
         {"pnLevelComplete", "pnGamePlay", "pnGameOver", "pnPause", "nextButton", "pnGameComplete", "levelManager",
          "instance", "isCompleted", "isOver", "timer", "timerRotate", "m_leftTime", "Minutes", "Seconds", "m_text",
          "timerBG"},
         {"Timer", "LevelComplete", "GameOver", "GetLeftMinutes", "GetLeftSeconds", "btn_pause", "btn_resume",
          "btn_Next", "btn_Replay", "btn_MainMenu", "btn_moreFun"},
         {"waitGameOver", "waitlevelComplete", "lateMenuGo"}},
        {"AdmobMediation",
         {"moreFunURL", "bannerPosition", "isRewardedUsed", "admobBannerID", "admobInterstitialID", "admobRewardedID",
          "AdmobLoadingID", "GPStartAppID", "interstitialAd", "bannerView", "rewardedAd", "_instance",
          "OnRewardedVideoCompletedEvent", "initSuccess", "adRequestRV", "adRequestINT", "adRequestBAN", "isAdClosed",
          "isRewarded"},
         {"RequestRewarded", "RequestInterstitial", "ShowBanner", "HideBanner", "ShowInterstitial",
          "IsRewardedVideoAvailable", "ShowRewarded", "ShowSplashAd", "RateUs", "MoreFun"},
         {}},
    };
    for (const Names& n : all) {
        const engine::TypeInfo* type = app::gameRegistry().find(n.type);
        ASSERT_NE(type, nullptr) << n.type;
        for (const char* f : n.fields) EXPECT_NE(type->field(f), nullptr) << n.type << "." << f;
        for (const char* o : n.operations) EXPECT_NE(type->handler(o), nullptr) << n.type << "." << o;
        for (const char* r : n.routines) EXPECT_NE(type->routine(r), nullptr) << n.type << "." << r;
    }
}

}  // namespace
