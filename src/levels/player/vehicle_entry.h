#pragma once
// Getting into and out of vehicles. VehicleEntry (on the player's HUD, live in and out of
// the seat) shows "Get in" near an open seat and "Get out" in it, and swaps figure, controls, cameras,
// the weapon's viewpoint and the "Player" tag (so goal zones and triggers see the vehicle). While the
// player is on foot every seat's control set and camera are kept off and its vehicle takes no input.
// Once the level is won or lost it takes the HUD off the screen, leaving it to the result panel.
#include <optional>
#include <string>

#include "levels/player/vehicle_seat.h"
#include "platform/engine_fwd.h"
class Weapon;

class VehicleEntry : public engine::Behaviour {
  public:
    /// The figure (tagged "Player" while on foot).
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> playerControls;
    engine::Ref<engine::SceneObject> playerCamera;
    engine::Ref<Weapon> weapon;
    engine::Ref<engine::SceneObject> btnGetIn;
    engine::Ref<engine::SceneObject> btnGetOut;
    /// A seat the player starts in (a level whose play begins at the wheel); empty: on foot.
    engine::Ref<VehicleSeat> startSeat;

    void onFirstFrame() override;
    void onFrame() override;
    /// Into the nearest open seat in reach; a log line when there is none.
    void GetIn();
    /// Out beside the vehicle, on the first clear exit point; a log line when none is clear.
    void GetOut();
    /// The open seat nearest the figure within its reach, or null.
    VehicleSeat* seatInReach() const;
    /// Where the figure can stand beside `seat`'s vehicle, if anywhere.
    std::optional<engine::Vec3> clearSpot(const VehicleSeat& seat) const;
    bool isSeated() const { return seat.get() != nullptr; }
    static void describe(engine::Describe<VehicleEntry>& d);

  private:
    bool switchPressed();
    void showButtons(bool near);
    void sitIn(VehicleSeat& s);
    /// On foot no vehicle is driven: the seats' control sets and cameras stay off, whoever switches them.
    void keepSeatsEmpty();

    engine::Ref<VehicleSeat> seat;
    std::string vehicleTag;
    bool padHeld = false;
};
