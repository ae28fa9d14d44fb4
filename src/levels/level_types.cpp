/*
 * Enters the behaviour classes of the driving levels in an engine registry, one entry per class
 * under a text name. The includes bring in the class definitions, and the single function below
 * runs straight through the entries, with no condition and no result to check. Nothing is gathered
 * automatically, so a new behaviour needs both its header and its own entry.
 */
#include "levels/level_types.h"

#include "levels/car_controls.h"
#include "levels/checkpoints.h"
#include "levels/follow_camera.h"
#include "levels/goal_zones.h"
#include "levels/health.h"
#include "levels/helicopter.h"
#include "levels/level_scripts.h"
#include "levels/mission_ai.h"
#include "levels/mission_triggers.h"
#include "levels/mission_wiring.h"
#include "levels/plane_flight.h"
#include "levels/player_character.h"
#include "levels/player_controls.h"
#include "levels/scene_props.h"
#include "levels/shoulder_camera.h"
#include "levels/soldier.h"
#include "levels/speed_readout.h"
#include "levels/tutorial_input.h"
#include "levels/vehicle_entry.h"
#include "levels/weapon.h"
#include "platform/describe.h"

// Each string repeats the C++ name of its class, with a dot where C++ writes two colons, so
// Level_2::Level2 becomes Level_2.Level2. The two are separate, though: renaming a class leaves
// its string as it was, and the compiler does not notice when they part.
void registerLevelTypes(engine::Registry& registry) {
    // Only the concrete level classes are entered. Their bases LevelScript and ControlSetScript
    // are templates that depend on the table of the class they are given, so they have no entry of
    // their own. Level9 has no such table and derives from Behaviour directly.
    registry.add<Level1>("Level1");
    registry.add<Level_2::Level2>("Level_2.Level2");
    registry.add<Level_3::Level3>("Level_3.Level3");
    registry.add<Level_4::Level4>("Level_4.Level4");
    registry.add<Level_5::Level5>("Level_5.Level5");
    registry.add<Level_6::Level6>("Level_6.Level6");
    registry.add<Level_7::Level7>("Level_7.Level7");
    registry.add<Level_8::Level8>("Level_8.Level8");
    registry.add<Level9>("Level9");
    // The namespace part keeps these entries apart, as seven of the eight classes are called plain
    // Parking. The one in Level_3 is spelt PArking, in the class and in the string alike.
    registry.add<Level_1::Parking>("Level_1.Parking");
    registry.add<Level_2::Parking>("Level_2.Parking");
    registry.add<Level_3::PArking>("Level_3.PArking");
    registry.add<Level_4::Parking>("Level_4.Parking");
    registry.add<Level_5::Parking>("Level_5.Parking");
    registry.add<Level_6::Parking>("Level_6.Parking");
    registry.add<Level_7::Parking>("Level_7.Parking");
    registry.add<Level_8::Parking>("Level_8.Parking");
    registry.add<MissionAI>("MissionAI");
    registry.add<ShhotingTrigger>("ShhotingTrigger");
    registry.add<SittTrigger>("SittTrigger");
    registry.add<PrisonerScripts>("PrisonerScripts");
    registry.add<TutScript>("TutScript");
    registry.add<ontrigger>("ontrigger");
    registry.add<populationPathDefiner>("populationPathDefiner");
    registry.add<PlaneBodyDetectWaterToExplode>("PlaneBodyDetectWaterToExplode");
    registry.add<GangsterChase>("GangsterChase");
    // populationPathDefiner looks this component up on the parent of a collider tagged people and
    // gives it the next target.
    registry.add<PeopleLookAt>("PeopleLookAt");
    registry.add<WheelMover>("WheelMover");
    registry.add<Ponit>("Ponit");
    registry.add<PlayerFollower>("PlayerFollower");
    registry.add<ObjectiveTrigger>("ObjectiveTrigger");
    registry.add<PlayerTrigger>("PlayerTrigger");
    registry.add<GetawayCar>("GetawayCar");
    registry.add<PlantBombButton>("PlantBombButton");
    registry.add<PassengerCount>("PassengerCount");
    registry.add<Wreck>("Wreck");
    registry.add<GuideArrow>("GuideArrow");
    registry.add<TutorialInput>("TutorialInput");
    registry.add<CarControls>("CarControls");
    registry.add<FollowCamera>("FollowCamera");
    registry.add<MapController>("MapController");
    registry.add<PlaneFlight>("PlaneFlight");
    registry.add<LandingZone>("LandingZone");
    registry.add<ControlPanel>("ControlPanel");
    registry.add<HelicopterController>("HelicopterController");
    registry.add<HeliRotorController>("HeliRotorController");
    registry.add<UIGameController>("UIGameController");
    registry.add<FollowTargetCamera>("FollowTargetCamera");
    registry.add<LookAtTargetController>("LookAtTargetController");
    registry.add<CheckpointController>("CheckpointController");
    registry.add<Checkpoint>("Checkpoint");
    registry.add<PlayerCharacter>("PlayerCharacter");
    registry.add<PlayerControls>("PlayerControls");
    registry.add<ShoulderCamera>("ShoulderCamera");
    registry.add<Weapon>("Weapon");
    registry.add<Health>("Health");
    registry.add<PlayerHealth>("PlayerHealth");
    registry.add<Soldier>("Soldier");
    registry.add<GuardPost>("GuardPost");
    registry.add<VehicleSeat>("VehicleSeat");
    registry.add<VehicleEntry>("VehicleEntry");
    registry.add<SpeedReadout>("SpeedReadout");
}
