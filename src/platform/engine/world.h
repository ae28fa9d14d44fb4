#pragma once
// The world: the running scene and the persistent objects, the frame loop, scene loading and the
// engine services that behaviours reach through their object.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"
#include "platform/engine/registry.h"
#include "platform/engine/result.h"
#include "platform/engine/settings.h"
#include "platform/engine/store.h"
#include "platform/engine/time.h"

namespace engine {

class World;
class Gui;

/// An engine package plugged into the frame loop (physics, input, tweens, drawing, network...).
class EngineModule {
  public:
    virtual ~EngineModule() = default;
    /// Start of the frame: sample input, finish HTTP transfers.
    virtual void beginFrame() {}
    /// After every live behaviour's onPhysicsStep: step the simulation and raise its events.
    virtual void physicsStep(float /*dt*/) {}
    /// After scheduled calls and routines (tweens advance here).
    virtual void afterRoutines() {}
    /// After onAfterFrame: draw the 3D view, the canvases and the GUI passes.
    virtual void draw() {}
    /// A component of this world is about to be destroyed (its memory stays valid during the call).
    virtual void componentDestroyed(Component&) {}
    /// The running scene's objects are gone (a scene load replaces them).
    virtual void sceneUnloaded() {}
};

/// Named assets under the content folder, plus built-in ones that modules generate.
class AssetCatalog {
  public:
    void setContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    /// Content folders and file endings by kind: clip audio/*.wav, sprite and texture sprites/*.png,
    /// template templates/*.json, animation animations/*.json; meshes have no files (an empty path).
    std::filesystem::path fileFor(std::string_view kind, std::string_view name) const;
    void addBuiltin(std::string_view kind, std::string_view name);
    bool exists(std::string_view kind, std::string_view name) const;

  private:
    std::filesystem::path contentDir_;
    std::unordered_set<std::string> builtins_;
};

struct WorldOptions {
    std::filesystem::path contentDir;
    /// Store file; empty keeps the store in memory.
    std::string storePath;
    /// The player's settings file; empty keeps them in memory.
    std::string settingsPath;
    SettingsOverrides settingsOverrides;
    bool headless = true;
};

class World {
  public:
    World(const Registry& registry, WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const Registry& registry() const { return registry_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Audio& audio() { return audio_; }
    Application& app() { return app_; }
    KeyValueStore& store() { return store_; }
    Settings& settings() { return settings_; }
    AssetCatalog& assets() { return assets_; }

    /// Modules, at most one of each type; they run in the order they were added. A module that names
    /// an interface it implements (`using FoundAs = Interface;`) is found by that type too.
    template <class M>
    M* addModule(std::unique_ptr<M> module) {
        M* raw = module.get();
        findAs(typeid(M), raw);
        if constexpr (requires { typename M::FoundAs; }) findAs(typeid(typename M::FoundAs), raw);
        modules_.push_back(std::move(module));
        return raw;
    }
    template <class M>
    M* module() const {
        EngineModule* const* held = findModule(typeid(M));
        return held ? static_cast<M*>(*held) : nullptr;
    }

    /// Runs one frame of the loop; `unscaledDelta` is the real time since the last frame.
    void runFrame(float unscaledDelta);

    // Objects.
    /// A new active object: a root of the running scene, or a child of `parent`.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    /// A deep copy of a live object (references inside the copied hierarchy point into the copy).
    SceneObject* instantiate(SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* instantiate(SceneObject& original, const Vec3& position, const Quat& rotation);
    /// A new object from a template asset, at a world position and rotation; null, with an error
    /// line, when the template cannot be read.
    SceneObject* instantiate(const TemplateAsset& asset, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    /// Limits of instantiate, counting every object of a copied hierarchy: at most
    /// kMaxInstancesPerFrame made in one frame and kMaxInstancesAlive of them alive at once. Past
    /// either, instantiate makes nothing and returns null, with one warning per run of refusals.
    static constexpr std::size_t kMaxInstancesPerFrame = 1000;
    static constexpr std::size_t kMaxInstancesAlive = 20000;
    std::size_t instancesAlive() const { return instancesAlive_; }
    /// Destroyed at the end of the frame: onDisable, onDestroy, then references read empty.
    void destroy(SceneObject* object);
    void destroy(Component* component);
    /// Keeps the root of `object` alive across scene loads.
    void keepAcrossLoads(SceneObject* object);

    /// First object active in the hierarchy with this name ("A/B" is a path from a root).
    SceneObject* find(std::string_view name) const;
    /// An object by path from a root ("/Root/Child"), active or not.
    SceneObject* findByPath(std::string_view path) const;
    /// The first object active in the hierarchy with this tag, in scene order (visitObjects' order).
    SceneObject* findWithTag(std::string_view tag) const;
    /// Every object active in the hierarchy with this tag, in scene order.
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    /// Whether `a` comes before `b` in visitObjects' order (both in this world).
    bool precedes(const SceneObject& a, const SceneObject& b) const;
    /// First live component of type T in scene order.
    template <class T>
    T* findObjectOfType() const {
        T* found = nullptr;
        visitObjects([&](SceneObject& o) {
            if (!o.activeInHierarchy()) return true;
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->isLive()) {
                    found = t;
                    return false;
                }
            return true;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        visitObjects([&](SceneObject& o) {
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->isLive()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// The live components of T in scene order, for the engine's per-frame look-ups (cameras, mesh
    /// renderers, minimaps): a list kept between frames and walked for again only after a T reported
    /// with `liveChanged<T>()`, which T does from its onEnable and onDisable.
    template <class T>
    const std::vector<T*>& liveOfType() const {
        auto& slot = liveIndex_[typeid(T)];
        if (!slot) slot = std::make_unique<LiveIndex<T>>();
        auto& index = static_cast<LiveIndex<T>&>(*slot);
        if (index.stale) {
            index.list = findObjectsOfType<T>();
            index.stale = false;
        }
        return index.list;
    }
    template <class T>
    void liveChanged() {
        if (auto it = liveIndex_.find(typeid(T)); it != liveIndex_.end()) it->second->stale = true;
    }

    /// Depth-first over the running scene, then the persistent objects; stop by returning false.
    void visitObjects(const std::function<bool(SceneObject&)>& visit) const;
    /// How many walks visitObjects has begun: a frame in play begins none (the indexes serve it).
    std::uint64_t sceneWalks() const { return sceneWalks_; }
    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
    const std::vector<std::shared_ptr<SceneObject>>& persistentRoots() const { return persistent_; }

    // Messages: calls the handler `name` on every behaviour of an active object. With
    // `requireReceiver`, no receiver is an error line. Returns the number of receivers.
    int sendMessage(SceneObject& object, std::string_view name, std::optional<double> arg = {},
                    bool requireReceiver = true);

    // Scenes.
    /// The build's scene order from content/scenes/build.json.
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    /// Loads a scene now by name, or a scene file by path; false (with an error line) when it cannot,
    /// and the running scene stays.
    bool loadSceneNow(std::string_view nameOrPath);
    /// The file `loadSceneNow` reads for a name of the build or a path (with a folder or ending in
    /// .json); none for a name the build does not list.
    std::optional<std::filesystem::path> scenePath(std::string_view nameOrPath) const;
    /// Loads a scene from a parsed document (`file` names it in errors; the scene takes its base name).
    bool loadSceneFromJson(const Json& doc, const std::string& file);
    /// Asks for a load at the end of this frame, by name or by build index.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    const std::string& sceneName() const { return sceneName_; }
    /// The scene that ran before the current one (empty for the first).
    const std::string& previousSceneName() const { return previousSceneName_; }
    /// Index in the build order, or -1.
    int sceneBuildIndex() const;

    /// Runs every live behaviour's onGui with `gui` (the GUI pass of the frame's drawing).
    void runGuiPass(Gui& gui);

    /// Order-sensitive hash of every object's name and world pose, for determinism checks.
    std::uint64_t transformHash() const;

    /// Internal, for the physics: once watched, the objects whose own pose changed and those given a
    /// new parent since the last take (expired entries are objects gone since).
    void watchMoves() { movesWatched_ = true; }
    /// Swaps the lists into `moved` and `reparented` (cleared first) and starts new ones.
    void takeMoves(std::vector<std::weak_ptr<SceneObject>>& moved,
                   std::vector<std::weak_ptr<SceneObject>>& reparented);

    /// Internal: routines and scheduled calls of behaviours (see Behaviour).
    void startRoutine(Behaviour& owner, Routine routine, std::string name);
    void stopRoutines(const Behaviour& owner, std::string_view name);
    void scheduleCall(Behaviour& owner, std::string_view name, double delay, double period);
    void cancelCalls(const Behaviour& owner, std::string_view name);
    bool hasCalls(const Behaviour& owner, std::string_view name) const;
    bool callHandler(Component& target, std::string_view name, std::optional<double> arg);

  private:
    friend class SceneObject;
    friend class Component;
    friend class SceneLoader;

    struct RoutineEntry {
        Behaviour* owner;
        std::string name;
        Routine::Handle handle;
        bool cancelled = false;
        bool running = false;
    };
    struct ScheduledCall {
        Behaviour* owner;
        std::string name;
        double due;
        double period;  // < 0: once
        bool cancelled = false;
    };

    // Activation and the component lifecycle.
    void refreshActive(SceneObject& o, bool parentActive);
    void componentBecameAttached(SceneObject& o, Component& c);
    void setComponentEnabled(Component& c, bool on);
    void makeLive(Component& c);
    void makeDormant(Component& c);
    void install(SceneObject& root);
    void tearDown(SceneObject& o);
    void tearDownComponent(Component& c);
    void registerBehaviours(SceneObject& o);
    static Behaviour* asBehaviour(Component& c);
    void cancelRoutinesOf(const SceneObject& o);
    void cancelEntry(RoutineEntry& e);
    void destroyChain(Routine::Handle h);

    // Frame phases.
    void runPendingFirstFrames();
    void runScheduledCalls();
    void runRoutines();
    void finishDestroys();
    void applySceneLoad();
    void unloadScene();

    bool readBuild();
    void adopt(std::shared_ptr<SceneObject> root, SceneObject* parent);
    bool admitInstances(std::size_t count, const std::string& name);
    void markInstanced(SceneObject& root);

    const Registry& registry_;
    Time time_;
    Random random_;
    Audio audio_;
    Application app_;
    KeyValueStore store_;
    Settings settings_;
    AssetCatalog assets_;

    std::vector<std::unique_ptr<EngineModule>> modules_;
    // A handful of modules, looked up many times a frame: a short list compared by the address of
    // the type's description first, by the description itself only when no address matches.
    std::vector<std::pair<const std::type_info*, EngineModule*>> moduleByType_;
    EngineModule* const* findModule(const std::type_info& type) const {
        for (const auto& e : moduleByType_)
            if (e.first == &type) return &e.second;
        for (const auto& e : moduleByType_)
            if (*e.first == type) return &e.second;
        return nullptr;
    }
    EngineModule** findModule(const std::type_info& type) {
        return const_cast<EngineModule**>(std::as_const(*this).findModule(type));
    }
    void findAs(const std::type_info& type, EngineModule* module) {
        if (EngineModule** held = findModule(type))
            *held = module;
        else
            moduleByType_.emplace_back(&type, module);
    }

    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<std::shared_ptr<SceneObject>> persistent_;
    std::string sceneName_;
    mutable std::uint64_t sceneWalks_ = 0;
    std::string previousSceneName_;
    std::vector<std::string> buildScenes_;
    std::optional<std::string> pendingLoad_;

    // One list per per-frame hook, of the installed behaviours whose type overrides it, in scene
    // order; null where a behaviour has gone. Indexed like Behaviour::slots_. Each entry carries
    // whether its behaviour runs (live and started), so a pass reads the behaviour only to call it.
    enum HookList { kPhysicsList, kFrameList, kAfterFrameList, kGuiList, kHookLists };
    struct HookEntry {
        Behaviour* behaviour;
        bool runs;
    };
    std::vector<HookEntry> hookLists_[kHookLists];
    template <class Call>
    void dispatch(HookList list, Call call);
    void addToHookLists(Behaviour& b);
    void removeFromHookLists(Behaviour& b);
    void refreshRuns(Behaviour& b);
    void compactHookLists();
    std::size_t hookHoles_[kHookLists] = {};
    std::vector<Behaviour*> pendingFirst_;
    std::vector<RoutineEntry> routines_;
    std::vector<ScheduledCall> calls_;
    std::vector<std::shared_ptr<SceneObject>> destroyQueue_;
    std::vector<std::shared_ptr<Component>> destroyComponentQueue_;
    std::unordered_map<std::string, Json> templateCache_;
    double physicsAccumulator_ = 0;
    std::size_t instancesAlive_ = 0;
    std::size_t instancesThisFrame_ = 0;
    bool instancesRefusedThisFrame_ = false;
    bool instancesRefusedLastFrame_ = false;
    struct LiveIndexBase {
        virtual ~LiveIndexBase() = default;
        bool stale = true;
    };
    template <class T>
    struct LiveIndex : LiveIndexBase {
        std::vector<T*> list;
    };
    mutable std::unordered_map<std::type_index, std::unique_ptr<LiveIndexBase>> liveIndex_;
    // The objects of this world by tag (every tag but "Untagged"), in no order: tag look-ups happen
    // every frame (soldiers and read-outs find the player), and a tag is shared by a handful of objects.
    std::unordered_map<const std::string*, std::vector<SceneObject*>> tagged_;
    void indexTag(SceneObject& o);
    void unindexTag(SceneObject& o);
    /// The objects of the index with this tag; null for "Untagged", which is looked for by a walk.
    const std::vector<SceneObject*>* taggedWith(std::string_view tag) const;

    bool movesWatched_ = false;
    std::vector<std::weak_ptr<SceneObject>> moved_;
    std::vector<std::weak_ptr<SceneObject>> reparented_;
};

/// Reads a scene or template JSON into objects that are not yet part of the world.
class SceneLoader {
  public:
    explicit SceneLoader(World& world) : world_(world) {}
    /// A scene file {"objects": [...]}, or the error "scene: FILE: /json/path: message".
    Result<std::vector<std::shared_ptr<SceneObject>>> loadScene(const Json& doc, const std::string& file);
    /// A template file: one object.
    Result<std::shared_ptr<SceneObject>> loadTemplate(const Json& doc, const std::string& file);

  private:
    World& world_;
};

/// Arrays and objects in a scene, template or clip file nest at most this deep; deeper text is an
/// error found before any parse (the shipped content nests 16 deep).
constexpr int kMaxJsonDepth = 128;
/// Scene objects nest at most this deep through "children" and includes together.
constexpr int kMaxObjectDepth = 48;
/// One scene or template load makes at most this many objects, includes counted (the shipped GamePlay
/// scene makes 2,724): parts that include one another ten times over each stop here, not when memory
/// runs out.
constexpr int kMaxSceneObjects = 100000;
/// A scene, template or clip file is at most this large.
constexpr std::size_t kMaxSceneFileBytes = 64u << 20;

/// Parses a JSON file, or the error "scene: FILE: place: message". A NUL byte, nesting deeper than
/// kMaxJsonDepth and a number beyond a double are errors too.
Result<Json> readJsonFile(const std::filesystem::path& file);
/// The same for a data file that is not a scene (the error "FILE: place: message"), held behind a
/// pointer so that code reading it through json_access.h never needs the parser.
Result<std::shared_ptr<const Json>> readJsonData(const std::filesystem::path& file);

}  // namespace engine
