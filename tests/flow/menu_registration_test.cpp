/*
 * Checks that the menu behaviours can be found by name in the game's registry. The test lists each
 * behaviour with its fields and operations and passes the whole list to a shared check. It then
 * asks the registry directly for what a list of names cannot express, the argument kind of two
 * handlers and a routine.
 */
#include <gtest/gtest.h>

#include "app/game.h"
#include "support/registration_check.h"

namespace {

// Every field and operation of the menu behaviours is reachable by its own name.
TEST(MenuRegistration, EveryNamedFieldAndOperationIsRegistered) {
    // Each entry holds the type's name, then its fields, then its operations. Empty braces mean
    // that nothing is listed for that group. A member renamed in the registry has to be renamed
    // here as well.
    const std::vector<support::RegisteredNames> all = {
        {"MainMenuUI",
         {"BtnClickClip", "srcBtnClick", "MainMenu", "panelLevel", "helpScreen", "exit_Panel",
          "rate_Us_Panel"},
         {"PlaySound", "btn_Play", "btn_help", "btn_help_Back", "btn_More_Fun", "btn_rate_Now",
          "btn_rate_Later", "btn_Exit", "btn_Exit_Yes", "btn_Exit_No"}},
        {"LevelSelection",
         {"mainMenu", "levelSelection", "levels", "lockSprite", "multipleLocks", "multipleLockSprite",
          "lockNotice"},
         {"PlaySound", "btn_back", "btnSelectLevel", "btnLockedLevel", "startDialog"}},
        {"PanelSwitch", {"show", "hide"}, {"Switch"}},
        {"PrivacyPolicyController",
         {},
         {"OnClickQuitButton", "OnClickContinueButton", "OnClickPrivayButton"}},
        {"SplashScene", {}, {}},
        {"Loading", {}, {}},
        {"LoadingScene", {}, {}},
        {"DontDestroyOnLoad", {"created"}, {}},
        {"KeyPressPaused", {"motionSlow0", "motionSlow1", "motionMedium", "motionFast"}, {}},
        {"BackButtonAnimation", {"yAxis", "time", "delay"}, {}},
        {"LevelButtonsAnimation", {"xAxis", "time", "delay"}, {}},
        {"LevelButtonRotate", {}, {"RotLeft", "RotRight"}},
        {"AutoType", {"letterPause", "message"}, {}},
        {"KeyNavigation", {"backButtons", "pauseButtons"}, {}},
        {"TimeLeftLabel", {"label"}, {}},
        {"Notice", {"card", "label", "seconds", "linkFailedText"}, {}},
        {"SettingsMenu",
         {"musicLabel", "effectsLabel", "fullscreenLabel", "windowSizeLabel", "vsyncLabel", "qualityLabel",
          "minimapLabel", "crossPromotionLabel", "clickSound", "volumeStep"},
         {"btnOpen", "btnBack", "btnMusicDown", "btnMusicUp", "btnEffectsDown", "btnEffectsUp",
          "btnFullscreen", "btnWindowSize", "btnVsync", "btnQuality", "btnMinimap", "btnCrossPromotion"}},
        {"CountdownBeeps", {"beep"}, {}},
        {"VehicleSound",
         {"engine", "tyres", "crash", "idlePitch", "topPitch", "topSpeed", "crashSpeedLoss"},
         {}},
    };
    support::expectRegistered(all);
    // The list above holds names only, so it would not notice a handler whose argument changed
    // from a whole number to another kind.
    EXPECT_EQ(app::gameRegistry().find("LevelSelection")->handler("btnSelectLevel")->arg,
              engine::ArgKind::Int);
    EXPECT_EQ(app::gameRegistry().find("LevelSelection")->handler("btnLockedLevel")->arg,
              engine::ArgKind::Int);
    // Routines are looked up apart from fields and handlers, which is why SplashScene has two
    // empty lists above.
    EXPECT_NE(app::gameRegistry().find("SplashScene")->routine("lateStart"), nullptr);
}

}  // namespace
