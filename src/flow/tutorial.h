#pragma once
// Level 1's chain of nine tutorial messages: each stays until the control it is about is used, the
// next follows a second later, and after the ninth the mission director hears that the mission is done.
#include <string>
#include <vector>

#include "platform/engine_fwd.h"

class Tutorial : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::SceneObject>> tutorials;
    int count = 0;

    /// The number of steps; `count` reaches it when every message has been acknowledged.
    static constexpr int kSteps = 9;

    void onFirstFrame() override;
    void onDisable() override;

    void CharacterMove();
    void CharacterRotate();
    void PickUpCar();
    void GunAimSet();
    void ShootFire();
    void PlayerHealth();
    void MissionHelp();
    void MissionKey();
    void Radar();

    /// Whether a second's wait after an acknowledged step is running: the next message is not on show.
    bool waiting() const { return waits_ > 0; }

    static void describe(engine::Describe<Tutorial>& d);

  private:
    engine::Routine WaitNextMessage(int t);
    void step(int k);
    void setMessage(int index, bool active);
    /// A message carrying an AutoType types its text in as it is shown.
    void typeMessage(engine::SceneObject& message, int index);
    void reportMissionDone();
    /// Each message's text as the scene wrote it, read on the first frame (typing empties the labels).
    std::vector<std::string> texts_;
    /// The messages typed in so far: a message already shown or being typed is not typed again.
    std::vector<bool> typed_;
    int waits_ = 0;
};
