/*
 * Keeps the player's progress in memory and copies all of it to a key-value store on every setter
 * call. Instance builds the shared object on first use, from the bound store or, with none bound,
 * from a static fallback. bind and unbind drop that object, so fetch it through Instance each time
 * and do not hold the reference across a change of world.
 */
#include "flow/preferences.h"

std::unique_ptr<Preferences> Preferences::_instance;

namespace {
// Not owned; PreferencesBinding clears it through unbind when its world goes.
engine::KeyValueStore* boundStore = nullptr;

// A store for code that runs with no world, so Instance never dangles.
engine::KeyValueStore& fallbackStore() {
    static engine::KeyValueStore store;
    return store;
}
}  // namespace

Preferences& Preferences::Instance() {
    if (!_instance) {
        _instance = std::make_unique<Preferences>(boundStore ? *boundStore : fallbackStore());
        _instance->Load();
    }
    return *_instance;
}

void Preferences::bind(engine::KeyValueStore& store) {
    boundStore = &store;
    _instance.reset();
}

void Preferences::unbind(engine::KeyValueStore& store) {
    // If a new world binds before the old one is gone, the old world's late unbind must not cut
    // off the new store.
    if (boundStore != &store) return;
    boundStore = nullptr;
    _instance.reset();
}

void Preferences::Load() {
    _level = store_->getInt("level", 1);
    _levelUnlock = store_->getInt("levelUnlock", 1);
    _score = store_->getInt("score", 0);
    _rateUs = store_->getInt("rateUs", 1);
    _control = store_->getInt("control", 1);
    _SwordSelected = store_->getInt("swordSelected", 1);
    _Sword1Unlock = store_->getInt("sword1Unlock", 0);
    _Sword2Unlock = store_->getInt("sword2Unlock", 0);
}

void Preferences::Save() {
    // All the keys are written even when one value changed, so this overwrites changes made
    // directly in the store since the last Load.
    store_->setInt("level", _level);
    store_->setInt("levelUnlock", _levelUnlock);
    store_->setInt("score", _score);
    store_->setInt("rateUs", _rateUs);
    store_->setInt("control", _control);
    store_->setInt("swordSelected", _SwordSelected);
    store_->setInt("sword1Unlock", _Sword1Unlock);
    store_->setInt("sword2Unlock", _Sword2Unlock);
    store_->requestFlush();
}

void Preferences::Reset() {
    // Empties the whole store, including keys kept by others: PolicyAgreed goes too, so consent is
    // asked for again.
    store_->deleteAll();
    store_->requestFlush();
    Load();
}

void Preferences::Level(int value) {
    _level = value;
    Save();
}

void Preferences::LevelUnlock(int value) {
    _levelUnlock = value;
    Save();
}

void Preferences::Score(int value) {
    _score = value;
    Save();
}

void Preferences::RateUs(int value) {
    _rateUs = value;
    Save();
}

void Preferences::Control(int value) {
    _control = value;
    Save();
}

void Preferences::SwordSelected(int value) {
    _SwordSelected = value;
    Save();
}

void Preferences::Sword1Unlock(int value) {
    _Sword1Unlock = value;
    Save();
}

void Preferences::Sword2Unlock(int value) {
    _Sword2Unlock = value;
    Save();
}
