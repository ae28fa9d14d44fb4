#pragma once
// The helicopter set's HUD: the engine read-out, the info panel and the restart button.
#include "platform/engine_fwd.h"

class UIGameController : public engine::Behaviour {
  public:
    engine::Ref<engine::TextLabel> EngineForceView;
    engine::Ref<engine::SceneObject> RestartButton;
    engine::Ref<engine::SceneObject> InfoButton;
    engine::Ref<engine::SceneObject> InfoPanel;
    /// The HUD most recently created.
    static engine::WorldStatic<engine::Ref<UIGameController>> runtime;

    void onCreate() override;
    void onFirstFrame() override;
    void ShowInfoPanel(bool isShow);
    void ShowInfo();
    void HideInfo();
    void RestartGame();
    static void describe(engine::Describe<UIGameController>& d);
};
