#pragma once
// Small animations of menu and HUD elements: a bouncing drop (BackButtonAnimation), a horizontal slide
// (LevelButtonsAnimation), an endless rocking (LevelButtonRotate) and letter-by-letter typing (AutoType).
#include <string>

#include "platform/engine_fwd.h"

/// Drops its element's anchored Y to `yAxis` with an out-bounce, once, on its first frame.
class BackButtonAnimation : public engine::Behaviour {
  public:
    float yAxis = 0;
    float time = 0;
    float delay = 0;

    void onFirstFrame() override;

    static void describe(engine::Describe<BackButtonAnimation>& d);
};

/// Slides its element's anchored X to `xAxis` with the default easing, once, on its first frame.
class LevelButtonsAnimation : public engine::Behaviour {
  public:
    float xAxis = 0;
    float time = 0;
    float delay = 0;

    void onFirstFrame() override;

    static void describe(engine::Describe<LevelButtonsAnimation>& d);
};

/// Rocks its element between +5 and -5 degrees about the screen's normal, one swing every 0.5 s.
class LevelButtonRotate : public engine::Behaviour {
  public:
    void RotLeft();
    void RotRight();

    void onFirstFrame() override;

    static void describe(engine::Describe<LevelButtonRotate>& d);

  private:
    void swingTo(float degrees, void (LevelButtonRotate::*next)());
};

/// Types a message into a label, one letter, one frame and `letterPause` seconds of game time apart.
class AutoType : public engine::Behaviour {
  public:
    float letterPause = 0.2f;

    /// Types `messg` into `txt` from an empty text. A call while typing starts a second routine
    /// beside the first; both append to the label.
    void typeText(engine::TextLabel& txt, const std::string& messg);

    static void describe(engine::Describe<AutoType>& d);

  private:
    engine::Routine TypeText(engine::Ref<engine::TextLabel> txt);
    std::string message;
};

/// Registers BackButtonAnimation, LevelButtonsAnimation, LevelButtonRotate and AutoType.
void registerUiAnimationTypes(engine::Registry& registry);
