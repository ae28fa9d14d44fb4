#pragma once
// The player's progress across launches: eight integers in the world's key-value store, written
// through on every property write; the writes of one frame go to the file in one flush at its end.
#include <memory>

#include "platform/engine.h"

/// Process-wide; bound to the running world's store (see bind). A new binding drops the shared
/// object, so the next access to Instance builds a fresh one from that store.
class Preferences {
  public:
    /// The shared object; built from the bound store on first access.
    static Preferences& Instance();
    /// Points Preferences at a world's store (done when a world is created).
    static void bind(engine::KeyValueStore& store);
    /// Forgets `store` if it is the bound one (done when its world goes).
    static void unbind(engine::KeyValueStore& store);

    void Load();
    void Save();
    void Reset();

    int Level() const { return _level; }
    void Level(int value);
    int LevelUnlock() const { return _levelUnlock; }
    void LevelUnlock(int value);
    int Score() const { return _score; }
    void Score(int value);
    int RateUs() const { return _rateUs; }
    void RateUs(int value);
    int Control() const { return _control; }
    void Control(int value);
    int SwordSelected() const { return _SwordSelected; }
    void SwordSelected(int value);
    int Sword1Unlock() const { return _Sword1Unlock; }
    void Sword1Unlock(int value);
    int Sword2Unlock() const { return _Sword2Unlock; }
    void Sword2Unlock(int value);

    explicit Preferences(engine::KeyValueStore& store) : store_(&store) {}

  private:
    static std::unique_ptr<Preferences> _instance;
    int _level = 1;
    int _levelUnlock = 1;
    int _score = 0;
    int _rateUs = 1;
    int _SwordSelected = 1;
    int _Sword1Unlock = 0;
    int _Sword2Unlock = 0;
    int _control = 1;
    engine::KeyValueStore* store_;
};

/// Binds Preferences to its world's store for the world's lifetime.
class PreferencesBinding : public engine::EngineModule {
  public:
    explicit PreferencesBinding(engine::World& world) : store_(world.store()) { Preferences::bind(store_); }
    ~PreferencesBinding() override { Preferences::unbind(store_); }

  private:
    engine::KeyValueStore& store_;
};
