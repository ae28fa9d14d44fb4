/*
 * Reacts to colliders entering trigger volumes, mostly by comparing a tag and then switching scene
 * objects. The shooting zone is the one with lasting state: it drains a health bar while the
 * player stays inside, and its frame check ends the level once the bar is empty. The other
 * triggers act on entry alone, seating prisoners, showing a tutorial, ending the level,
 * redirecting walkers or replacing an aeroplane with its explosion.
 */
#include "levels/mission_triggers.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "levels/scene_props.h"
#include "platform/describe.h"

namespace {

bool tagged(const engine::Collider& other, std::string_view tag) {
    return other.object().compareTag(tag);
}

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->setActive(active);
}

void switchOver(const engine::Ref<engine::SceneObject>& off, const engine::Ref<engine::SceneObject>& on) {
    setActive(off, false);
    setActive(on, true);
}

// Ends the level without passing a reason; when no manager is live, the caller's name goes into
// the warning so the trigger can be identified.
void gameOver(std::string_view who) {
    if (GameManager* manager = GameManager::instance.get())
        manager->GameOver();
    else
        engine::Log::warning(std::string(who) + ": no GameManager to end the level");
}

}  // namespace

void ShhotingTrigger::onFirstFrame() {
    // Takes the audio source from the trigger's own object, replacing whatever the scene assigned
    // to the described field.
    shootsound = object().getComponent<engine::AudioSource>();
}

void ShhotingTrigger::onTriggerEnter(engine::Collider& other) {
    if (!tagged(other, "Player")) return;
    if (engine::AudioSource* sound = shootsound.get()) sound->play();
}

void ShhotingTrigger::onTriggerStay(engine::Collider& other) {
    if (!tagged(other, "Player")) return;
    // The drain is a fixed amount per stay report and is not scaled by time, so the rate depends
    // on how often the engine reports. The clamp keeps the bar from going below 0, the value
    // onFrame tests for.
    if (engine::Image* bar = Healthbar.get())
        bar->fillAmount = std::clamp(bar->fillAmount - kDrainPerReport, 0.0f, 1.0f);
}

void ShhotingTrigger::onTriggerExit(engine::Collider& other) {
    if (!tagged(other, "Player")) return;
    if (engine::AudioSource* sound = shootsound.get()) sound->stop();
}

void ShhotingTrigger::onFrame() {
    engine::Image* bar = Healthbar.get();
    // The bar itself holds the health, so anything else that empties it also triggers the loss
    // here, even with the player outside the zone.
    if (!bar || bar->fillAmount > 0) return;
    setActive(Player, false);
    setActive(PlayerCamera, false);
    setActive(PlayerControls, false);
    // Stopped here as well as on exit, because the player is switched off while possibly still
    // inside the zone.
    if (engine::AudioSource* sound = shootsound.get()) sound->stop();
    gameOver("ShhotingTrigger");
}

void ShhotingTrigger::describe(engine::Describe<ShhotingTrigger>& d) {
    d.field("Player", &ShhotingTrigger::Player)
        .field("PlayerCamera", &ShhotingTrigger::PlayerCamera)
        .field("PlayerControls", &ShhotingTrigger::PlayerControls)
        .field("Healthbar", &ShhotingTrigger::Healthbar)
        .field("shootsound", &ShhotingTrigger::shootsound);
}

// Puts all figures into the walking or standing state, so the scene may be saved with either
// version visible.
void SittTrigger::onFirstFrame() {
    setActive(PrisonerWalking1, true);
    setActive(PrisonerWalking2, true);
    setActive(PrisonerWalking3, true);
    setActive(PrisonerSitting1, false);
    setActive(PrisonerSitting2, false);
    setActive(PrisonerSitting3, false);
    setActive(Policemanstanding, true);
    setActive(PolicemanSittng, false);
}

// Each prisoner is seated by its own tag, so they may arrive in any order; entering again only
// repeats the same switches.
void SittTrigger::onTriggerEnter(engine::Collider& other) {
    if (tagged(other, "Prisoner1")) switchOver(PrisonerWalking1, PrisonerSitting1);
    if (tagged(other, "Prisoner2")) switchOver(PrisonerWalking2, PrisonerSitting2);
    if (tagged(other, "Prisoner3")) {
        switchOver(PrisonerWalking3, PrisonerSitting3);
        // The policeman sits down with the third prisoner, whether or not the first two have
        // arrived.
        switchOver(Policemanstanding, PolicemanSittng);
    }
}

void SittTrigger::describe(engine::Describe<SittTrigger>& d) {
    d.field("PrisonerWalking1", &SittTrigger::PrisonerWalking1)
        .field("PrisonerWalking2", &SittTrigger::PrisonerWalking2)
        .field("PrisonerWalking3", &SittTrigger::PrisonerWalking3)
        .field("PrisonerSitting1", &SittTrigger::PrisonerSitting1)
        .field("PrisonerSitting2", &SittTrigger::PrisonerSitting2)
        .field("PrisonerSitting3", &SittTrigger::PrisonerSitting3)
        .field("Policemanstanding", &SittTrigger::Policemanstanding)
        .field("PolicemanSittng", &SittTrigger::PolicemanSittng);
}

void PrisonerScripts::onTriggerEnter(engine::Collider& other) {
    // Hides the object carrying this script, not the player that touched it.
    if (tagged(other, "Player")) object().setActive(false);
}

void PrisonerScripts::describe(engine::Describe<PrisonerScripts>&) {}

void TutScript::onTriggerEnter(engine::Collider& other) {
    if (tagged(other, "Player")) setActive(Tutorial, true);
}

void TutScript::describe(engine::Describe<TutScript>& d) {
    d.field("Tutorial", &TutScript::Tutorial);
}

// Entering is enough to lose: there is no delay and no health involved.
void ontrigger::onTriggerEnter(engine::Collider& other) {
    if (!tagged(other, "Player")) return;
    engine::Log::info("Detected");
    gameOver("ontrigger");
}

void ontrigger::describe(engine::Describe<ontrigger>&) {}

void populationPathDefiner::onTriggerEnter(engine::Collider& other) {
    if (!tagged(other, "people")) return;
    // The tagged collider sits on a child of the walker, so the component is looked up on the
    // parent; a collider without a parent, or a parent without the component, is ignored.
    engine::SceneObject* walker = other.object().parent();
    PeopleLookAt* look = walker ? walker->getComponent<PeopleLookAt>() : nullptr;
    if (look) look->ChangeTarget(NextPoint.get());
}

void populationPathDefiner::describe(engine::Describe<populationPathDefiner>& d) {
    d.field("NextPoint", &populationPathDefiner::NextPoint);
}

// Swaps the aeroplane for the explosion object on touching water; it does not report a loss to the
// GameManager itself.
void PlaneBodyDetectWaterToExplode::onTriggerEnter(engine::Collider& other) {
    if (!tagged(other, "Water")) return;
    setActive(Airplane, false);
    setActive(BibgBang, true);
}

void PlaneBodyDetectWaterToExplode::describe(engine::Describe<PlaneBodyDetectWaterToExplode>& d) {
    d.field("Airplane", &PlaneBodyDetectWaterToExplode::Airplane)
        .field("BibgBang", &PlaneBodyDetectWaterToExplode::BibgBang);
}
