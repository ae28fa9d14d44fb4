#pragma once
// The behaviours that show drones at work: a chase camera, a walking robot to follow and the demo
// panel that switches one drone's modes and the chase cameras.
#include <string>
#include <vector>

#include "drone/flying_drone.h"
#include "platform/engine_fwd.h"

/// Trails its target from behind and above, in the target's own frame.
class DroneCameraScript : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> target;
    float height = 1;
    float distance = 3;
    float damping = 10;

    void onPhysicsStep() override;
    static void describe(engine::Describe<DroneCameraScript>& d);
};

/// Hands the player's "Horizontal" and "Vertical" axes to the robot's animator as "Direction" and
/// "Speed"; the robot's RobotWalkAnimator walks and turns it from them.
class WalkingRobotScript : public engine::Behaviour {
  public:
    void onFirstFrame() override;
    void onPhysicsStep() override;
    static void describe(engine::Describe<WalkingRobotScript>& d);

  private:
    engine::Ref<engine::Animator> anim;
};

/// The robot's animator set-up: "Speed" walks it forward (backward when negative) and "Direction"
/// turns it, while the legs and arms swing at a pace that follows the speed.
class RobotWalkAnimator : public engine::Behaviour {
  public:
    /// Metres a second at "Speed" 1.
    float walkSpeed = 2;
    /// Degrees a second at "Direction" 1.
    float turnSpeed = 90;
    /// Largest swing of the limbs, degrees.
    float swingAngle = 30;
    /// Full swings a second at "Speed" 1.
    float stepRate = 1.5f;
    engine::Ref<engine::SceneObject> leftLeg, rightLeg, leftArm, rightArm;

    void onFrame() override;
    static void describe(engine::Describe<RobotWalkAnimator>& d);

  private:
    float phase = 0;
};

/// The demo panel, on a camera: a toolbar of the drone's modes and one of the chase cameras.
class SampleSceneGUI : public engine::Behaviour {
  public:
    std::vector<std::string> toolbarStrings{"Hover",  "Manual",        "Land",
                                            "Patrol", "Follow Saucer", "Follow Orbo"};
    int toolbarInt = -1;
    int saveToolbarInt = -1;
    engine::GuiRect toolbarRect;
    bool changed = false;
    std::vector<std::string> camToolbarStrings{"Saucer Cam", "Orbo Cam", "No Cam"};
    int camToolbarInt = -1;
    int camSaveToolbarInt = -1;
    engine::GuiRect camToolbarRect;
    bool camChanged = false;
    engine::Ref<engine::SceneObject> theDrone;
    engine::Ref<engine::SceneObject> saucerDrone;
    engine::Ref<engine::SceneObject> Orbo;
    engine::Ref<engine::SceneObject> saucerCam;
    engine::Ref<engine::SceneObject> OrboCam;

    void onFirstFrame() override;
    void onGui(engine::Gui& gui) override;
    static void describe(engine::Describe<SampleSceneGUI>& d);

  private:
    void actOnDrone(int selection);
    void switchCameras(int selection);
    // The pixel rectangle of the camera the panel sits on; the whole screen without one.
    engine::GuiRect cameraRect() const;

    engine::Ref<FlyingDroneScript> drScript;
};
