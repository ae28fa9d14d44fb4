#pragma once
// The level scenes' trigger volumes: a shooting zone that drains the player's health, a detection zone
// that ends the level, a tutorial prompt, prisoners picked up by the player and seated on arrival, path
// points that turn walking pedestrians, and water that blows up a plane.
#include "platform/engine.h"

class ShhotingTrigger : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<engine::SceneObject> PlayerCamera;
    engine::Ref<engine::SceneObject> PlayerControls;
    engine::Ref<engine::Image> Healthbar;
    engine::Ref<engine::AudioSource> shootsound;

    /// What each report of the player inside takes off the health bar.
    static constexpr float kDrainPerReport = 0.002f;

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::Describe<ShhotingTrigger>& d);
};

class SittTrigger : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> PrisonerWalking1;
    engine::Ref<engine::SceneObject> PrisonerWalking2;
    engine::Ref<engine::SceneObject> PrisonerWalking3;
    engine::Ref<engine::SceneObject> PrisonerSitting1;
    engine::Ref<engine::SceneObject> PrisonerSitting2;
    engine::Ref<engine::SceneObject> PrisonerSitting3;
    engine::Ref<engine::SceneObject> Policemanstanding;
    engine::Ref<engine::SceneObject> PolicemanSittng;

    void onFirstFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<SittTrigger>& d);
};

class PrisonerScripts : public engine::Behaviour {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<PrisonerScripts>& d);
};

class TutScript : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> Tutorial;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<TutScript>& d);
};

class ontrigger : public engine::Behaviour {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<ontrigger>& d);
};

class populationPathDefiner : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> NextPoint;  // a transform

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<populationPathDefiner>& d);
};

class PlaneBodyDetectWaterToExplode : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> Airplane;
    engine::Ref<engine::SceneObject> BibgBang;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Describe<PlaneBodyDetectWaterToExplode>& d);
};
