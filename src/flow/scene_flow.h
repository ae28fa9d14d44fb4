#pragma once
// The scenes around play: the privacy consent screen, the splash, the loading scene's two ways of
// reaching the gameplay scene, an object kept across scene loads, and the development time-scale keys.
#include <string>

#include "platform/engine_fwd.h"

/// The consent screen: asked once per installation, remembered under "PolicyAgreed".
class PrivacyPolicyController : public engine::Behaviour {
  public:
    /// The privacy policy page on the publisher's support host.
    static const std::string PrivacyPolicyLink;

    void OnClickQuitButton();
    void OnClickContinueButton();
    void OnClickPrivayButton();

    void onFirstFrame() override;

    static void describe(engine::Describe<PrivacyPolicyController>& d);

  private:
    void loadNextScene();
};

/// Shows the activity indicator and loads "MainMenu" after 5 s of game time.
class SplashScene : public engine::Behaviour {
  public:
    void onFirstFrame() override;

    static void describe(engine::Describe<SplashScene>& d);

  private:
    engine::Routine lateStart();
};

/// Requests the loading interstitial, waits 5 s of game time and loads "GamePlay".
class Loading : public engine::Behaviour {
  public:
    void onFirstFrame() override;

    static void describe(engine::Describe<Loading>& d);

  private:
    engine::Routine loadAfterWait();
};

/// Shows the activity indicator and loads "GamePlay" at once.
class LoadingScene : public engine::Behaviour {
  public:
    void onFirstFrame() override;

    static void describe(engine::Describe<LoadingScene>& d);
};

/// Keeps the first object that carries it alive across scene loads; later ones destroy themselves.
class DontDestroyOnLoad : public engine::Behaviour {
  public:
    /// Shared by every object carrying the behaviour, for the whole process.
    static engine::WorldStatic<bool> created;

    void onCreate() override;

    static void describe(engine::Describe<DontDestroyOnLoad>& d);
};

/// A development aid: in a development run (`--dev`) four keys set the time scale to 0, 0.05, 0.3 and 1.
class KeyPressPaused : public engine::Behaviour {
  public:
    int motionSlow0 = '7';
    int motionSlow1 = '8';
    int motionMedium = '9';
    int motionFast = '0';

    void onFrame() override;

    static void describe(engine::Describe<KeyPressPaused>& d);
};

/// Registers the consent, splash and loading behaviours, DontDestroyOnLoad and KeyPressPaused.
void registerSceneFlowTypes(engine::Registry& registry);
