/*
 * Compares a table of behaviour names and member names with what is registered for them, through
 * the shared helper expectRegistered. The names are plain strings, so the compiler does not tie
 * them to the members: renaming a registered member means changing its string here as well.
 */
#include <gtest/gtest.h>

#include "support/registration_check.h"

namespace {

// Every field and operation of the flow and ads behaviours is reachable by its own name.
TEST(FlowRegistration, EveryNamedFieldAndOperationIsRegistered) {
    // Rows are filled by position: the type's name, its fields, its operations, then a third list
    // such as WaitNextMessage or waitGameOver kept apart from the other operations. An empty list
    // still has to be written out where a later one follows it.
    const std::vector<support::RegisteredNames> all = {
        {"LevelManager",
         {"Levels", "Player", "respawnPlayer", "playerSpawns", "curLevel", "testLevel", "testLevelNum"},
         {},
         {}},
        {"GameManager",
         {"pnLevelComplete", "pnGamePlay", "pnGameOver", "pnPause", "nextButton", "pnGameComplete",
          "levelManager", "instance", "isCompleted", "isOver", "timer", "timerRotate", "m_leftTime",
          "Minutes", "Seconds", "m_text", "timerBG"},
         {"Timer", "LevelComplete", "GameOver", "GetLeftMinutes", "GetLeftSeconds", "btn_pause", "btn_resume",
          "btn_Next", "btn_Replay", "btn_MainMenu", "btn_moreFun"},
         {"waitGameOver", "waitlevelComplete", "lateMenuGo"}},
        {"MissionUI",
         {"txtMission", "panelMission", "missions"},
         {"btnCloseBriefing", "btnOpenBriefing"},
         {}},
        {"Tutorial",
         {"tutorials", "count"},
         {"CharacterMove", "CharacterRotate", "PickUpCar", "GunAimSet", "ShootFire", "PlayerHealth",
          "MissionHelp", "MissionKey", "Radar"},
         {"WaitNextMessage"}},
        {"AdmobMediation",
         {"moreFunURL", "bannerPosition", "isRewardedUsed", "admobBannerID", "admobInterstitialID",
          "admobRewardedID", "AdmobLoadingID", "GPStartAppID", "interstitialAd", "bannerView", "rewardedAd",
          "_instance", "OnRewardedVideoCompletedEvent", "initSuccess", "adRequestRV", "adRequestINT",
          "adRequestBAN", "isAdClosed", "isRewarded"},
         {"RequestRewarded", "RequestInterstitial", "ShowBanner", "HideBanner", "ShowInterstitial",
          "IsRewardedVideoAvailable", "ShowRewarded", "ShowSplashAd", "RateUs", "MoreFun"},
         {}},
    };
    // The whole table goes to the helper in one call, so a new behaviour needs a new row and no
    // further code.
    support::expectRegistered(all);
}

}  // namespace
