/*
 * Fills the engine's registry with the behaviours that the driving levels use. The level table
 * goes first to its own registration function, and a fixed list of types follows, each paired with
 * a text name. The list has no conditions, so these types are registered whatever the table
 * contains. Because each entry names its type as a template argument, the type's header has to be
 * included above.
 */
#include "levels/level_types.h"

#include "levels/enemies/getaway_car.h"
#include "levels/enemies/guard_post.h"
#include "levels/enemies/ontrigger.h"
#include "levels/enemies/shhoting_trigger.h"
#include "levels/enemies/soldier.h"
#include "levels/missions/guide_arrow.h"
#include "levels/missions/mission_ai.h"
#include "levels/missions/objective_trigger.h"
#include "levels/missions/passenger_count.h"
#include "levels/missions/plant_bomb_button.h"
#include "levels/missions/player_trigger.h"
#include "levels/missions/prisoner_scripts.h"
#include "levels/missions/sitt_trigger.h"
#include "levels/missions/soldiers_left.h"
#include "levels/missions/stop_to_board.h"
#include "levels/missions/tut_script.h"
#include "levels/missions/tutorial_input.h"
#include "levels/missions/wreck.h"
#include "levels/player/health.h"
#include "levels/player/player_character.h"
#include "levels/player/player_controls.h"
#include "levels/player/player_health.h"
#include "levels/player/shoulder_camera.h"
#include "levels/player/vehicle_entry.h"
#include "levels/player/vehicle_seat.h"
#include "levels/player/weapon.h"
#include "levels/scenery/ambient_loop.h"
#include "levels/scenery/boundary_cushion.h"
#include "levels/scenery/gangster_chase.h"
#include "levels/scenery/look_at_target_controller.h"
#include "levels/scenery/people_look_at.h"
#include "levels/scenery/player_follower.h"
#include "levels/scenery/ponit.h"
#include "levels/scenery/population_path_definer.h"
#include "levels/scenery/wheel_mover.h"
#include "levels/vehicles/camera_line_of_sight.h"
#include "levels/vehicles/car_controls.h"
#include "levels/vehicles/follow_camera.h"
#include "levels/vehicles/helicopter/checkpoint.h"
#include "levels/vehicles/helicopter/checkpoint_controller.h"
#include "levels/vehicles/helicopter/control_panel.h"
#include "levels/vehicles/helicopter/follow_target_camera.h"
#include "levels/vehicles/helicopter/heli_rotor_controller.h"
#include "levels/vehicles/helicopter/helicopter_controller.h"
#include "levels/vehicles/helicopter/rotor_sound.h"
#include "levels/vehicles/helicopter/ui_game_controller.h"
#include "levels/vehicles/map_controller.h"
#include "levels/vehicles/plane/landing_zone.h"
#include "levels/vehicles/plane/plane_body_detect_water_to_explode.h"
#include "levels/vehicles/plane/plane_flight.h"
#include "levels/vehicles/speed_readout.h"
#include "platform/describe.h"

// To add a behaviour to the fixed list, include its header and add one entry; no name may be
// reused for a second type, and none is repeated in the list now.
void registerLevelTypes(engine::Registry& registry, const levels::LevelTable& table) {
    // The table decides what is registered here, so scripts such as the numbered levels do not
    // appear in the list below.
    levels::registerLevelBehaviours(registry, table);
    // Each text name matches its class name letter for letter, including unusual spellings and
    // lower-case initials. The text is a separate literal, so renaming a class in C++ does not
    // change the name it is registered under.
    registry.add<MissionAI>("MissionAI");
    registry.add<ShhotingTrigger>("ShhotingTrigger");
    registry.add<SittTrigger>("SittTrigger");
    registry.add<PrisonerScripts>("PrisonerScripts");
    registry.add<TutScript>("TutScript");
    registry.add<ontrigger>("ontrigger");
    // Works together with PeopleLookAt further down: it looks for that component on the walker's
    // parent object and gives it the next point, so both types are needed for walkers to be
    // redirected.
    registry.add<populationPathDefiner>("populationPathDefiner");
    registry.add<PlaneBodyDetectWaterToExplode>("PlaneBodyDetectWaterToExplode");
    registry.add<GangsterChase>("GangsterChase");
    registry.add<PeopleLookAt>("PeopleLookAt");
    registry.add<WheelMover>("WheelMover");
    registry.add<AmbientLoop>("AmbientLoop");
    registry.add<Ponit>("Ponit");
    registry.add<PlayerFollower>("PlayerFollower");
    registry.add<ObjectiveTrigger>("ObjectiveTrigger");
    registry.add<PlayerTrigger>("PlayerTrigger");
    registry.add<GetawayCar>("GetawayCar");
    registry.add<PlantBombButton>("PlantBombButton");
    registry.add<PassengerCount>("PassengerCount");
    registry.add<Wreck>("Wreck");
    registry.add<StopToBoard>("StopToBoard");
    registry.add<SoldiersLeft>("SoldiersLeft");
    registry.add<GuideArrow>("GuideArrow");
    registry.add<TutorialInput>("TutorialInput");
    registry.add<CarControls>("CarControls");
    registry.add<FollowCamera>("FollowCamera");
    registry.add<CameraLineOfSight>("CameraLineOfSight");
    registry.add<BoundaryCushion>("BoundaryCushion");
    registry.add<MapController>("MapController");
    registry.add<PlaneFlight>("PlaneFlight");
    registry.add<LandingZone>("LandingZone");
    // The helicopter set depends on several entries: HelicopterController holds references to a
    // ControlPanel and to two HeliRotorController objects, one for the main rotor and one for the
    // second. Dropping one of these entries would leave the others without a partner.
    registry.add<ControlPanel>("ControlPanel");
    registry.add<HelicopterController>("HelicopterController");
    registry.add<HeliRotorController>("HeliRotorController");
    registry.add<RotorSound>("RotorSound");
    // The HUD, the camera rig and the look-at behaviour are registered separately, because each is
    // a behaviour of its own and none holds a reference to another.
    registry.add<UIGameController>("UIGameController");
    registry.add<FollowTargetCamera>("FollowTargetCamera");
    registry.add<LookAtTargetController>("LookAtTargetController");
    registry.add<CheckpointController>("CheckpointController");
    registry.add<Checkpoint>("Checkpoint");
    // From here on come the player, combat and vehicle-entry types, with the speed read-out last.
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
