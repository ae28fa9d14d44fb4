/*
 * Drives the demo's chase camera, walking robot and on-screen panel. The player's axes travel
 * through the animator's "Direction" and "Speed" floats: one behaviour writes them in the physics
 * step, another reads them each frame to move the robot and swing its limbs. The panel compares
 * each toolbar's selection with the last one it handled, and calls the drone or toggles cameras
 * only when they differ. A missing target, animator, limb, drone or camera object skips just the
 * work that needs it.
 */
#include "drone/drone_demo.h"

#include <algorithm>
#include <cmath>

#include "platform/describe.h"
#include "platform/input.h"

using engine::GuiRect;
using engine::Vec3;

// The desired point is built from the target's own up and forward axes, so the camera swings round
// as the target turns and tips as it tilts.
void DroneCameraScript::onPhysicsStep() {
    engine::SceneObject* t = target.get();
    if (!t) return;
    const engine::Transform& followed = t->transform();
    const Vec3 desired = followed.position() + followed.up() * height - followed.forward() * distance;
    // At damping 10 and a physics step of 0.02 s the camera closes 0.2 of the remaining gap per
    // step. The upper clamp keeps a long step or a large damping from carrying it past the desired
    // point.
    const float fraction = std::clamp(damping * time().physicsDelta(), 0.0f, 1.0f);
    transform().setPosition(engine::math::lerp(transform().position(), desired, fraction));
    // Aiming comes after the move, so the view direction is taken from the camera's new position.
    transform().lookAt(followed.position());
}

void DroneCameraScript::describe(engine::Describe<DroneCameraScript>& d) {
    d.field("target", &DroneCameraScript::target)
        .field("height", &DroneCameraScript::height)
        .field("distance", &DroneCameraScript::distance)
        .field("damping", &DroneCameraScript::damping);
}

// The animator is looked up once here; without one, the physics step leaves the axes unread.
void WalkingRobotScript::onFirstFrame() {
    anim = getComponent<engine::Animator>();
}

void WalkingRobotScript::onPhysicsStep() {
    engine::Animator* a = anim.get();
    if (!a) return;
    a->setFloat("Direction", input::axis(world(), "Horizontal"));
    a->setFloat("Speed", input::axis(world(), "Vertical"));
}

void WalkingRobotScript::describe(engine::Describe<WalkingRobotScript>& d) {
    d.field("anim", &WalkingRobotScript::anim);
}

void RobotWalkAnimator::onFrame() {
    const auto* a = getComponent<engine::Animator>();
    if (!a) return;
    const float dt = time().delta();
    const float speed = a->getFloat("Speed");
    const float direction = a->getFloat("Direction");
    engine::Transform& t = transform();
    // Turning about the world's vertical keeps the heading change level even if the robot is
    // tilted. It precedes the move, so forward() below already follows the new heading.
    t.rotate(Vec3(0, direction * turnSpeed * dt, 0), engine::Space::World);
    t.setPosition(t.position() + t.forward() * (speed * walkSpeed * dt));

    // The limbs swing while walking (or turning on the spot) and settle back when the robot stands.
    const float pace = std::max(std::abs(speed), 0.5f * std::abs(direction));
    // The phase is the fraction of a full swing done, wrapped below 1: at pace 1, stepRate 1.5 and
    // a 0.02 s frame it grows by 0.03. Standing resets it to 0, so the next walk starts with
    // straight limbs.
    phase = pace > 0 ? std::fmod(phase + pace * stepRate * dt, 1.0f) : 0;
    // Pace scales the swing up to the full swingAngle. Turning on the spot at direction 1 gives
    // pace 0.5, so the default 30 degrees peaks at 15, reached at phase 0.25.
    const float swing = pace > 0 ? swingAngle * std::min(pace, 1.0f) * std::sin(phase * 6.2831853f) : 0;
    auto pose = [](const engine::Ref<engine::SceneObject>& limb, float degrees) {
        if (engine::SceneObject* o = limb.get()) o->transform().setLocalEulerAngles(Vec3(degrees, 0, 0));
    };
    // Each arm swings with the opposite leg, hence the crossed signs.
    pose(leftLeg, swing);
    pose(rightLeg, -swing);
    pose(leftArm, -swing);
    pose(rightArm, swing);
}

void RobotWalkAnimator::describe(engine::Describe<RobotWalkAnimator>& d) {
    d.field("walkSpeed", &RobotWalkAnimator::walkSpeed)
        .field("turnSpeed", &RobotWalkAnimator::turnSpeed)
        .field("swingAngle", &RobotWalkAnimator::swingAngle)
        .field("stepRate", &RobotWalkAnimator::stepRate)
        .field("leftLeg", &RobotWalkAnimator::leftLeg)
        .field("rightLeg", &RobotWalkAnimator::rightLeg)
        .field("leftArm", &RobotWalkAnimator::leftArm)
        .field("rightArm", &RobotWalkAnimator::rightArm)
        .field("phase", &RobotWalkAnimator::phase);
}

// The drone's script is fetched once, so a later change of theDrone does not reach the mode
// toolbar.
void SampleSceneGUI::onFirstFrame() {
    drScript = theDrone ? theDrone->getComponent<FlyingDroneScript>() : nullptr;
}

GuiRect SampleSceneGUI::cameraRect() const {
    if (const auto* camera = getComponent<engine::Camera>()) return camera->pixelRect();
    const engine::Application& app = world().app();
    return GuiRect{0, 0, static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
}

void SampleSceneGUI::onGui(engine::Gui& gui) {
    const GuiRect r = cameraRect();
    toolbarRect = GuiRect{r.x + 10, r.y + 10, r.width - 30, 20};
    toolbarInt = gui.toolbar(toolbarRect, toolbarInt, toolbarStrings);
    // Both values start at -1, so no mode is sent before a first selection, and selecting the
    // current mode again sends nothing.
    changed = toolbarInt != saveToolbarInt;
    saveToolbarInt = toolbarInt;
    if (changed) actOnDrone(toolbarInt);

    camToolbarRect = GuiRect{r.x + 100, r.height - 40, (r.width - 100) / 2, 20};
    camToolbarInt = gui.toolbar(camToolbarRect, camToolbarInt, camToolbarStrings);
    camChanged = camToolbarInt != camSaveToolbarInt;
    camSaveToolbarInt = camToolbarInt;
    if (camChanged) switchCameras(camToolbarInt);
}

// The case numbers are positions in toolbarStrings, so reordering the labels means reordering the
// cases too. The follow cases set followee before switching mode, so SetFollowMode already finds
// the new one.
void SampleSceneGUI::actOnDrone(int selection) {
    FlyingDroneScript* drone = drScript.get();
    if (!drone) return;
    switch (selection) {
        case 0:
            drone->SetHoverMode();
            break;
        case 1:
            drone->SetManualMode();
            break;
        case 2:
            drone->SetLandMode();
            break;
        case 3:
            drone->SetPatrolMode();
            break;
        case 4:
            drone->followee = saucerDrone;
            drone->SetFollowMode();
            break;
        case 5:
            drone->followee = Orbo;
            drone->SetFollowMode();
            break;
        default:
            break;
    }
}

// Follows the order of camToolbarStrings. At most one of the two chase cameras is left on after a
// selection; before the first one, both keep the state the scene gave them.
void SampleSceneGUI::switchCameras(int selection) {
    auto setActive = [](const engine::Ref<engine::SceneObject>& camera, bool on) {
        if (engine::SceneObject* o = camera.get()) o->setActive(on);
    };
    switch (selection) {
        case 0:
            setActive(saucerCam, true);
            setActive(OrboCam, false);
            break;
        case 1:
            setActive(saucerCam, false);
            setActive(OrboCam, true);
            break;
        case 2:
            setActive(saucerCam, false);
            setActive(OrboCam, false);
            break;
        default:
            break;
    }
}

void SampleSceneGUI::describe(engine::Describe<SampleSceneGUI>& d) {
    d.field("toolbarStrings", &SampleSceneGUI::toolbarStrings)
        .field("toolbarInt", &SampleSceneGUI::toolbarInt)
        .field("saveToolbarInt", &SampleSceneGUI::saveToolbarInt)
        .field("toolbarRect", &SampleSceneGUI::toolbarRect)
        .field("changed", &SampleSceneGUI::changed)
        .field("camToolbarStrings", &SampleSceneGUI::camToolbarStrings)
        .field("camToolbarInt", &SampleSceneGUI::camToolbarInt)
        .field("camSaveToolbarInt", &SampleSceneGUI::camSaveToolbarInt)
        .field("camToolbarRect", &SampleSceneGUI::camToolbarRect)
        .field("camChanged", &SampleSceneGUI::camChanged)
        .field("theDrone", &SampleSceneGUI::theDrone)
        .field("saucerDrone", &SampleSceneGUI::saucerDrone)
        .field("Orbo", &SampleSceneGUI::Orbo)
        .field("saucerCam", &SampleSceneGUI::saucerCam)
        .field("OrboCam", &SampleSceneGUI::OrboCam)
        .field("drScript", &SampleSceneGUI::drScript);
}
