/*
 * Lists the level behaviours by type name together with the names of their fields and operations,
 * and hands the whole table to support::expectRegistered in one call. No world or scene is built:
 * the test is about names, not about what the behaviours do.
 */
#include <gtest/gtest.h>

#include "support/registration_check.h"

namespace {


// Every field and operation of the level behaviours is reachable by its own name.
TEST(LevelRegistration, EveryNamedFieldAndOperationIsRegistered) {
    // Three of the types, Level_5.Level5, Level_6.Level6 and Level_8.Level8, have just these four
    // fields and share the list. Level_7.Level7 has HelijOystick as well, so its row is written
    // out in full.
    const std::vector<const char*> mission = {"CarControlls", "HeliControlls", "ShipControlls", "missionbtn"};
    // A row holds the type name, then its fields, then two separate lists of operations, where an
    // empty pair of braces means none. The strings have to match the registered spelling letter
    // for letter, including uneven capitals such as PlayerCAmera, CArControl, Playercamera and
    // Level_3.PArking, so tidying one here would ask for a different name. The prefix before the
    // dot is part of the type name and keeps the several Parking types apart. When a registered
    // member is renamed, its row has to change with it.
    const std::vector<support::RegisteredNames> all = {
        {"Level1",
         {"CarControlls", "HeliControlls", "ShipControlls", "missionbtn", "gas_tut", "Rev_tut", "brak_tut", "left_tut",
          "rigt_tut", "gasInput", "brakeInput", "handbrakeInput", "steerInput"},
         {"LateStart"},
         {}},
        {"Level_2.Level2",
         {"AnimationCamera", "PlayerCamera", "CarControl", "Police", "HeliControlls", "ShipControlls", "missionbtn",
          "StartAnimation"},
         {"LateStart"},
         {"ControlAnimation"}},
        {"Level_3.Level3",
         {"PlayerCamera", "CarControls", "AnmationCamera", "HeliControlls", "ShipControlls", "missionbtn",
          "StartAnimation"},
         {"LateStart"},
         {"CompleteAnimation"}},
        {"Level_4.Level4",
         {"PlayerCamera", "CarControls", "StatingAnimation", "HeliControlls", "ShipControlls", "missionbtn"},
         {"LateStart"},
         {"CompleteAnimation"}},
        {"Level_5.Level5", mission, {"LateStart"}, {}},
        {"Level_6.Level6", mission, {"LateStart"}, {}},
        {"Level_7.Level7", {"CarControlls", "HeliControlls", "ShipControlls", "HelijOystick", "missionbtn"},
         {"LateStart"}, {}},
        {"Level_8.Level8", mission, {"LateStart"}, {}},
        {"Level9", {"PlaneControls"}, {}, {}},
        {"Level_1.Parking", {"Vehicle", "finalPlace", "Car", "Cartut", "MiniMap", "FinishPoint"}, {},
         {"CompleteMyLevel"}},
        {"Level_2.Parking",
         {"Car", "PlayerCamera", "CarControl", "EndAnimatedCamera", "AnimatedCar", "Police", "MiniMap", "FinishPoint"},
         {},
         {"CompleteMyLevel"}},
        {"Level_3.PArking", {"PlayerCamera", "Car", "CarControls", "EndAnimation", "MiniMap"}, {}, {"CompleteMyLevel"}},
        {"Level_4.Parking", {"PlayerCAmera", "Car", "CArControl", "EndAnimation", "MiniMap", "FinishPoint"}, {},
         {"CompleteMyLevel"}},
        {"Level_5.Parking", {"Ship", "ShipControl", "Animation", "PlayerCamera", "MiniMap"}, {}, {"CompleteMyLevel"}},
        {"Level_6.Parking", {"Ship", "ShipControl", "Animation", "PlayerCamera", "MiniMap"}, {}, {"CompleteMyLevel"}},
        {"Level_7.Parking", {"Heli", "HeliControls", "EndAnimation", "FinishPoint", "Playercamera", "MiniMap"}, {},
         {"CompleteMyANimation"}},
        {"Level_8.Parking", {"Bus", "BusControls", "PlayerCamera", "Finishpoint", "EndingAnimation", "MiniMap"}, {},
         {"CompleteMyLevel"}},
        {"CarControls",
         {"carControllers", "gasButton", "brakeButton", "leftButton", "rightButton", "handbrakeButton", "NOSButton",
          "steeringWheel", "gearButton", "gasInput", "brakeInput", "steerInput", "steeringWheelInput",
          "handbrakeInput", "NOSInput", "gyroInput", "orgBrakeButtonPos", "steer", "gas_brake", "handbrake",
          "instance"},
         {"GetVehicles", "ChangeCamera", "ChangeController"},
         {}},
        {"FollowCamera",
         {"target", "smooth", "distance", "height", "Angle", "cameraSwitchView", "lineOfSightMask", "yVelocity",
          "Switch"},
         {"CameraSwitch"},
         {}},
        {"MapController", {"Player"}, {}, {}},
    };
    // The table goes over as a whole, so a new level behaviour joins the test by gaining a row
    // above, with no further call.
    support::expectRegistered(all);
}

}  // namespace
