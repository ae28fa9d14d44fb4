#pragma once
// The script of a level root: it switches the control sets, cameras and intro objects of its level on
// its first frame, and at the first press of the mission button performs the level's own step and
// starts the 120-second countdown. One behaviour serves every level; each registered name
// (`Level_2.Level2` …) makes it with its level's settings from the level table.
#include <memory>
#include <vector>

#include "levels/scripts/level_table.h"
#include "platform/engine_fwd.h"

namespace levels {

class LevelScript : public engine::Behaviour {
  public:
    explicit LevelScript(std::shared_ptr<const ScriptSettings> settings);

    void onFirstFrame() override;
    /// Watches the inputs the settings name (level 1's driving hints, level 7's joystick).
    void onFrame() override;
    /// The first click of the mission button: the level's own step, then the countdown.
    void LateStart();

    /// Registers the script under the settings' name, with their fields, the mission button's
    /// handler and the intro routine.
    static void registerAs(engine::Registry& registry, std::shared_ptr<const ScriptSettings> settings);

  private:
    engine::Routine intro();
    void startIntro();
    void listenForMission();
    /// Reads the car's controls into the four inputs; false while there are none.
    bool readCarInputs();
    bool used(Input input) const;

    std::shared_ptr<const ScriptSettings> settings_;
    std::vector<ObjectRef> fields_;
    engine::Ref<engine::Button> missionbtn_;
    // The car's controls as read this frame (registered for a script that watches them).
    float gasInput = 0;
    float brakeInput = 0;
    float handbrakeInput = 0;
    float steerInput = 0;
};

}  // namespace levels
