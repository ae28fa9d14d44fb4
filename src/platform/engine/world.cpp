/*
 * Runs the game world: it owns the trees of scene objects, drives the hooks, routines and
 * scheduled calls of their behaviours frame by frame, and loads, copies and destroys objects. A
 * new tree is linked in by adopt and then switched on by install, which registers its behaviours
 * and runs their creation hooks. Destroying and loadScene only queue a request, carried out late
 * in runFrame. Hooks may change the world while its lists are walked, so passes use copies or
 * indexes up to a size taken beforehand, and removed entries are marked first and erased later.
 * The asset catalogue at the end maps kinds and names to files under the content folder.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/describe.h"
#include "platform/engine/log.h"
#include "platform/engine/world_static.h"

namespace engine {

namespace {
// With the default step of 0.02 s, eight steps cover 0.16 s of scaled time in one frame.
constexpr int kMaxPhysicsStepsPerFrame = 8;
// Bounds one repeating call within a frame. A period of 0.00001 s falls due about 1600 times in
// 0.016 s: 1000 run now and the rest stay due for the next frame.
constexpr int kMaxRepeatsPerFrame = 1000;
}  // namespace

// Relies on isBehaviour_ being set for behaviours alone, because the static cast checks nothing.
Behaviour* World::asBehaviour(Component& c) {
    return c.isBehaviour_ ? static_cast<Behaviour*>(&c) : nullptr;
}

World::World(const Registry& registry, WorldOptions options)
    : registry_(registry),
      store_(options.storePath),
      settings_(options.settingsPath, options.settingsOverrides) {
    app_.setHeadless(options.headless);
    // Must come before readBuild, which gives up silently when there is no content folder.
    assets_.setContentDir(options.contentDir);
    readBuild();
}

World::~World() {
    // The root lists are emptied before the teardown, so a lookup that walks the roots from an
    // onDestroy hook finds nothing.
    auto scene = std::move(roots_);
    auto kept = std::move(persistent_);
    for (auto& r : scene) tearDown(*r);
    for (auto& r : kept) tearDown(*r);
    // Frees the coroutine frames that the teardown left while the objects they may refer to still
    // exist.
    for (auto& e : routines_)
        if (e.handle) destroyChain(e.handle);
    routines_.clear();
    // The objects go before the modules their components may still call (physics), and the modules
    // in the reverse order of their arrival: a later one (window input) may hold on to an earlier one
    // (the window) while it closes.
    scene.clear();
    kept.clear();
    // Comes after the teardown so that values written by onDisable and onDestroy hooks reach the
    // file.
    store_.flushIfRequested();
    settings_.store().flushIfRequested();
    while (!modules_.empty()) modules_.pop_back();
    // The game's singletons and rotations belong to this run.
    world_statics::clearAll();
}

void World::takeMoves(std::vector<std::weak_ptr<SceneObject>>& moved,
                      std::vector<std::weak_ptr<SceneObject>>& reparented) {
    // Clearing the flag lets an object's next move be noted again; objects that are gone are
    // skipped.
    for (const auto& w : moved_)
        if (auto o = w.lock()) o->moveNoted_ = false;
    moved.clear();
    reparented.clear();
    // The caller's emptied vectors become the world's new lists, so their capacity is used again.
    moved.swap(moved_);
    reparented.swap(reparented_);
}

// The frame loop. One frame, in order:
//   1. modules' beginFrame: sample input and finish HTTP transfers
//   2. pending onFirstFrame, after which the frame's scaled time is taken from the time scale
//   3. physics steps while the scaled-time accumulator holds a step; per step: pending onFirstFrame,
//      onPhysicsStep on every live behaviour, then the modules' physicsStep (world step, trigger and
//      contact events)
//   4. onFrame
//   5. due scheduled calls, then resumed routines
//   6. modules' afterRoutines (tweens)
//   7. onAfterFrame
//   8. modules' draw: the 3D view, the canvases by sorting order, the GUI passes
//   9. destroy what was destroyed, then apply a requested scene load
// With time scale 0 no physics step runs and scaled waits stand still.
void World::runFrame(float unscaledDelta) {
    // Counted first, because routine waits settled during this frame are compared with this
    // number.
    ++time_.frame_;
    instancesThisFrame_ = 0;
    // Last frame's refusal is remembered so that admitInstances warns once per run of refusals.
    instancesRefusedLastFrame_ = std::exchange(instancesRefusedThisFrame_, false);
    time_.unscaledDelta_ = unscaledDelta;
    time_.delta_ = unscaledDelta * time_.scale_;
    // A provisional time, for the modules and first-frame hooks that run before the scale is read
    // again.
    time_.now_ += time_.delta_;
    time_.unscaledNow_ += unscaledDelta;

    for (auto& m : modules_) m->beginFrame();
    runPendingFirstFrames();
    // The frame's scaled time follows a scale its first-frame hooks set: a briefing that holds the
    // game from its first frame lets no physics step or wait run under it.
    const float delta = unscaledDelta * time_.scale_;
    // Replaces the provisional step by the final one: if a hook sets the scale from 1 to 0 in a
    // 0.016 s frame, this takes the 0.016 s back.
    time_.now_ += delta - time_.delta_;
    time_.delta_ = delta;

    physicsAccumulator_ += time_.delta_;
    // Read once, so a step changed during the loop sets the number of steps from the next frame
    // on.
    const double step = time_.physicsDelta_;
    int steps = 0;
    // A 0.05 s frame with a 0.02 s step runs two steps and carries 0.01 s over. The small
    // tolerance keeps rounding in the sum from putting off a due step by a frame.
    while (step > 0 && physicsAccumulator_ >= step - 1e-9 && steps < kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= step;
        ++steps;
        runPendingFirstFrames();
        // While this is set, Time::delta returns the physics step; the first-frame hooks just
        // above still see the frame's delta.
        time_.inPhysicsStep_ = true;
        dispatch(kPhysicsList, [](Behaviour& b) { b.onPhysicsStep(); });
        for (auto& m : modules_) m->physicsStep(static_cast<float>(step));
        time_.inPhysicsStep_ = false;
    }
    // A 0.5 s frame runs 0.16 s of steps and drops the other 0.34 s. Reaching the limit also drops
    // a remainder shorter than a step.
    if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0;  // drop a backlog rather than spiral

    // Catches behaviours made live during the physics steps, so that their onFirstFrame comes
    // before their first onFrame.
    runPendingFirstFrames();
    dispatch(kFrameList, [](Behaviour& b) { b.onFrame(); });
    runScheduledCalls();
    runRoutines();
    for (auto& m : modules_) m->afterRoutines();
    dispatch(kAfterFrameList, [](Behaviour& b) { b.onAfterFrame(); });
    for (auto& m : modules_) m->draw();
    // Objects destroyed during the frame stay in the tree until here, after drawing.
    finishDestroys();
    applySceneLoad();
    // The frame's store writes go out in one flush, and so do its settings.
    store_.flushIfRequested();
    settings_.store().flushIfRequested();
}

void World::runGuiPass(Gui& gui) {
    dispatch(kGuiList, [&gui](Behaviour& b) { b.onGui(gui); });
}

template <class Call>
void World::dispatch(HookList list, Call call) {
    // Behaviours added during the pass wait for the next one; removed ones leave a hole. Behaviours
    // live among their objects' allocations, so the call's first read (the vtable pointer) is fetched
    // a few entries ahead: with 100k behaviours it would otherwise miss the cache every time.
    constexpr std::size_t kAhead = 32;
    const std::size_t n = hookLists_[list].size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(hookLists_[list][i + kAhead].behaviour);
        // The entry is copied because the call may add behaviours and reallocate the list.
        if (const HookEntry e = hookLists_[list][i]; e.runs) call(*e.behaviour);
    }
}

void World::addToHookLists(Behaviour& b) {
    // Both attaching a component and installing its tree lead here; the flag keeps a behaviour
    // from being listed twice.
    if (b.installed_) return;
    b.installed_ = true;
    // Without type information it is unknown which hooks the behaviour implements, so it joins
    // every list. Bit k of the mask stands for list k.
    const unsigned hooks = b.typeInfo() ? b.typeInfo()->hooks : kAllHooks;
    for (int k = 0; k < kHookLists; ++k)
        if (hooks & (1u << k)) {
            b.slots_[k] = static_cast<std::uint32_t>(hookLists_[k].size());
            hookLists_[k].push_back({&b, b.isLive() && b.started_});
        }
}

// The list entries hold a copy of \"live and started\", so this must follow each change of either,
// or dispatch goes by the old state.
void World::refreshRuns(Behaviour& b) {
    const bool runs = b.isLive() && b.started_;
    for (int k = 0; k < kHookLists; ++k) {
        const std::size_t slot = b.slots_[k];
        if (slot != Behaviour::kNoSlot && slot < hookLists_[k].size() && hookLists_[k][slot].behaviour == &b)
            hookLists_[k][slot].runs = runs;
    }
}

void World::removeFromHookLists(Behaviour& b) {
    for (int k = 0; k < kHookLists; ++k) {
        const std::size_t slot = b.slots_[k];
        if (slot != Behaviour::kNoSlot && slot < hookLists_[k].size() &&
            hookLists_[k][slot].behaviour == &b) {
            // A hole, not an erase: erasing would shift the slots of later behaviours and make a
            // running dispatch skip one. installed_ stays set, so a removed behaviour is not
            // listed again.
            hookLists_[k][slot] = {nullptr, false};
            ++hookHoles_[k];
        }
        b.slots_[k] = Behaviour::kNoSlot;
    }
}

void World::compactHookLists() {
    // Keep a list dense once it is mostly holes; the holes are counted as they are made.
    for (int k = 0; k < kHookLists; ++k) {
        auto& list = hookLists_[k];
        const std::size_t holes = hookHoles_[k];
        // Needs more than 64 holes and more than half the list: 100 holes in 200 entries stay, 101
        // are squeezed out.
        if (holes <= 64 || holes * 2 <= list.size()) continue;
        hookHoles_[k] = 0;
        std::vector<HookEntry> dense;
        dense.reserve(list.size() - holes);
        for (const HookEntry& e : list)
            if (e.behaviour) {
                // Entries change place here, so the stored slots move with them and this may run
                // only between dispatch passes. Their order, and so the order of calls, is kept.
                e.behaviour->slots_[k] = static_cast<std::uint32_t>(dense.size());
                dense.push_back(e);
            }
        list = std::move(dense);
    }
}

void World::runPendingFirstFrames() {
    // Hooks can create further behaviours; these are queued in the emptied list and get their
    // first frame in the same call.
    while (!pendingFirst_.empty()) {
        auto batch = std::move(pendingFirst_);
        pendingFirst_.clear();
        for (Behaviour* b : batch) {
            // Cleared before the checks, so that makeLive can queue a behaviour that is passed
            // over now.
            b->firstFrameQueued_ = false;
            if (b->isDestroyed() || b->started_) continue;
            if (!b->isLive()) continue;  // queued again when it next becomes live
            // Set before refreshRuns, which reads it, and before the hook, so that making the
            // behaviour live again inside the hook does not queue a second first frame.
            b->started_ = true;
            refreshRuns(*b);
            b->onFirstFrame();
        }
    }
}

// Activation and lifecycle

void World::makeLive(Component& c) {
    // Set before onEnable, so the hook sees its component as live. The hook may disable the
    // component again, which is why isLive is asked once more before queueing.
    c.live_ = true;
    if (auto* b = asBehaviour(c)) refreshRuns(*b);
    c.onEnable();
    if (auto* b = asBehaviour(c); b && !b->started_ && !b->firstFrameQueued_ && b->isLive()) {
        b->firstFrameQueued_ = true;
        pendingFirst_.push_back(b);
    }
}

void World::makeDormant(Component& c) {
    // Cleared before onDisable, so that disabling the component again inside the hook does not
    // call it twice.
    c.live_ = false;
    if (auto* b = asBehaviour(c)) refreshRuns(*b);
    c.onDisable();
}

void World::refreshActive(SceneObject& o, bool parentActive) {
    // An object is active when it is installed, not destroyed, switched on itself and under an
    // active parent. If the result is unchanged, the subtree is left alone: switching on a child
    // of an inactive parent runs no hooks.
    const bool now = o.inWorld_ && !o.destroyed_ && parentActive && o.activeSelf_;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    // A copy of the shared pointers, so hooks may add or remove components during the loop without
    // ending its iterators or the component being called.
    auto comps = o.components_;
    for (auto& c : comps) {
        if (o.activeInHierarchy_ != now) return;  // a hook changed this object again; that call finished it
        if (c->destroyed_) continue;
        if (now) {
            // onCreate runs once, on the object's first activation, and for disabled components
            // too; onEnable also needs enabled_.
            if (!c->created_) {
                c->created_ = true;
                c->onCreate();
                if (o.activeInHierarchy_ != now) return;
            }
            if (c->enabled_ && !c->live_) makeLive(*c);
        } else if (c->live_) {
            makeDormant(*c);
        }
    }
    // Deactivating an object ends its routines for good, and activating it again does not resume
    // them. Disabling a single component leaves its routines running.
    if (!now) cancelRoutinesOf(o);
    auto children = o.children_;
    for (auto& ch : children) {
        if (o.activeInHierarchy_ != now) return;
        // A hook may have moved the child elsewhere since the copy was taken; its new place
        // decides its state then.
        if (ch->parent_ == &o) refreshActive(*ch, now);
    }
}

void World::setComponentEnabled(Component& c, bool on) {
    // On an inactive object no hook runs now; refreshActive looks at enabled_ when the object
    // becomes active.
    if (!c.object_->activeInHierarchy_) return;
    if (on && !c.live_)
        makeLive(c);
    else if (!on && c.live_)
        makeDormant(c);
}

void World::componentBecameAttached(SceneObject& o, Component& c) {
    if (auto* b = asBehaviour(c)) addToHookLists(*b);
    // On an inactive object onCreate waits for the first activation in refreshActive.
    if (!o.activeInHierarchy_) return;
    c.created_ = true;
    c.onCreate();
    // Everything is checked again because onCreate may have deactivated the object, or disabled or
    // destroyed the component.
    if (o.activeInHierarchy_ && c.enabled_ && !c.live_ && !c.destroyed_) makeLive(c);
}

void World::registerBehaviours(SceneObject& o) {
    // Marks the object as installed, which refreshActive requires, and enters its tag just once if
    // the tree is registered again.
    if (!o.inWorld_) {
        o.inWorld_ = true;
        indexTag(o);
    }
    for (auto& c : o.components_)
        if (auto* b = asBehaviour(*c)) addToHookLists(*b);
    for (auto& ch : o.children_) registerBehaviours(*ch);
}

// The whole tree is registered before the first hook runs. The parent must already be set by
// adopt, since its state decides whether the tree becomes active.
void World::install(SceneObject& root) {
    registerBehaviours(root);
    refreshActive(root, root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

void World::tearDownComponent(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) makeDormant(c);
    // onDestroy is paired with onCreate: a component that was never active gets neither.
    if (c.created_) c.onDestroy();
    for (auto& m : modules_) m->componentDestroyed(c);
    c.destroyed_ = true;
    if (auto* b = asBehaviour(c)) {
        // The empty name matches all routines of the behaviour, and likewise all its calls below.
        stopRoutines(*b, {});
        cancelCalls(*b, {});
        // The queue holds plain pointers, so the behaviour has to leave it before its memory can
        // go.
        if (b->firstFrameQueued_) {
            pendingFirst_.erase(std::remove(pendingFirst_.begin(), pendingFirst_.end(), b),
                                pendingFirst_.end());
            b->firstFrameQueued_ = false;
        }
        removeFromHookLists(*b);
    }
}

// Runs the teardown hooks from the parent down and marks everything destroyed, but does not unlink
// the object; finishDestroys or the caller's list does that.
void World::tearDown(SceneObject& o) {
    if (o.destroyed_) return;
    auto comps = o.components_;
    for (auto& c : comps) tearDownComponent(*c);
    // Set after the components' hooks, which therefore still find the object undestroyed, and
    // before the children are torn down.
    o.destroyed_ = true;
    if (o.instanced_) --instancesAlive_;
    o.activeInHierarchy_ = false;
    if (o.inWorld_) unindexTag(o);
    o.inWorld_ = false;
    auto children = o.children_;
    for (auto& ch : children) tearDown(*ch);
}

// Objects

SceneObject* World::createObject(std::string name, SceneObject* parent) {
    auto o = std::make_shared<SceneObject>(*this, std::move(name));
    SceneObject* raw = o.get();
    adopt(std::move(o), parent);
    install(*raw);
    return raw;
}

// Only links the tree and hands over its ownership; no hook runs until install.
void World::adopt(std::shared_ptr<SceneObject> root, SceneObject* parent) {
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(std::move(root));
    } else {
        root->parent_ = nullptr;
        roots_.push_back(std::move(root));
    }
}

namespace {
// Builds the copy outside the world, so nothing in it becomes active yet. Field values are left to
// the caller: they may refer to any object of the tree, and the remap is complete only once the
// whole tree exists.
std::shared_ptr<SceneObject> cloneTree(World& world, const SceneObject& src, Remap& remap,
                                       std::vector<std::pair<const Component*, Component*>>& copies) {
    auto o = std::make_shared<SceneObject>(world, src.name());
    o->setTag(src.tag());
    o->setLayer(src.layer());
    o->setActive(src.activeSelf());
    o->transform().setLocalPosition(src.transform().localPosition());
    o->transform().setLocalRotation(src.transform().localRotation());
    o->transform().setLocalScale(src.transform().localScale());
    remap.objects[&src] = o.get();
    for (const auto& c : src.components()) {
        const TypeInfo* t = c->typeInfo();
        // Such a component is left out with a warning and the rest of the tree is still copied.
        if (!t || !t->create) {
            Log::warning("instantiate: '" + src.path() + "' has a component that cannot be copied");
            continue;
        }
        auto copy = t->create();
        copy->setEnabled(c->enabled());
        Component* raw = o->addComponent(std::move(copy));
        remap.components[c.get()] = raw;
        copies.emplace_back(c.get(), raw);
    }
    for (const auto& ch : src.children()) {
        auto copy = cloneTree(world, *ch, remap, copies);
        copy->setParent(o.get(), false);
    }
    return o;
}

std::size_t countObjects(const SceneObject& root) {
    std::size_t n = 1;
    for (const auto& ch : root.children()) n += countObjects(*ch);
    return n;
}
}  // namespace

// Admits all of the objects or none. The frame's count is charged here, while the count of living
// ones is raised by markInstanced once the tree exists.
bool World::admitInstances(std::size_t count, const std::string& name) {
    const bool perFrame = instancesThisFrame_ + count > kMaxInstancesPerFrame;
    if (!perFrame && instancesAlive_ + count <= kMaxInstancesAlive) {
        instancesThisFrame_ += count;
        return true;
    }
    // Warns in the first refusing frame and stays quiet while each following frame refuses too;
    // after a frame without a refusal it warns again.
    if (!instancesRefusedThisFrame_ && !instancesRefusedLastFrame_)
        Log::warning(
            "instantiate: '" + name + "' not made: " +
            (perFrame ? "more than " + std::to_string(kMaxInstancesPerFrame) + " objects in one frame"
                      : "more than " + std::to_string(kMaxInstancesAlive) + " instantiated objects alive"));
    instancesRefusedThisFrame_ = true;
    return false;
}

void World::markInstanced(SceneObject& root) {
    // Counts an object once however often it is marked; tearDown lowers the count by the same
    // flag.
    if (!root.instanced_) ++instancesAlive_;
    root.instanced_ = true;
    for (auto& ch : root.children_) markInstanced(*ch);
}

SceneObject* World::instantiate(SceneObject& original, SceneObject* parent) {
    if (!admitInstances(countObjects(original), original.name())) return nullptr;
    Remap remap;
    std::vector<std::pair<const Component*, Component*>> copies;
    auto root = cloneTree(*this, original, remap, copies);
    // Copies the fields now that the remap knows every copied object and component. Static fields
    // are skipped, since original and copy share them.
    for (auto& [src, dst] : copies)
        for (const FieldInfo& f : src->typeInfo()->fields)
            if (!f.isStatic) f.copy(*src, *dst, remap);
    markInstanced(*root);
    SceneObject* raw = root.get();
    adopt(std::move(root), parent);
    install(*raw);
    return raw;
}

SceneObject* World::instantiate(SceneObject& original, const Vec3& position, const Quat& rotation) {
    if (!admitInstances(countObjects(original), original.name())) return nullptr;
    Remap remap;
    std::vector<std::pair<const Component*, Component*>> copies;
    auto root = cloneTree(*this, original, remap, copies);
    for (auto& [src, dst] : copies)
        for (const FieldInfo& f : src->typeInfo()->fields)
            if (!f.isStatic) f.copy(*src, *dst, remap);
    // The copy becomes a root, so local values are world values. They are set before install so
    // that creation hooks see the final place.
    root->transform().setLocalPosition(position);
    root->transform().setLocalRotation(rotation);
    markInstanced(*root);
    SceneObject* raw = root.get();
    adopt(std::move(root), nullptr);
    install(*raw);
    return raw;
}

SceneObject* World::instantiate(const TemplateAsset& asset, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    if (asset.empty()) {
        Log::error("instantiate: no template given");
        return nullptr;
    }
    // The parsed document is kept by template name, so later copies do not read the file again. A
    // failed read is not kept and is tried again next time.
    auto it = templateCache_.find(asset.name);
    const auto file = assets_.fileFor(TemplateAsset::kKind, asset.name);
    if (it == templateCache_.end()) {
        auto doc = readJsonFile(file);
        if (!doc) {
            Log::error(doc.error());
            return nullptr;
        }
        it = templateCache_.emplace(asset.name, std::move(*doc)).first;
    }
    if (!admitInstances(1, asset.name)) return nullptr;
    auto loaded = SceneLoader(*this).loadTemplate(it->second, file.string());
    if (!loaded) {
        Log::error(loaded.error());
        return nullptr;
    }
    std::shared_ptr<SceneObject> root = std::move(*loaded);
    // The template's children count too; its root was admitted above, before the work of a load.
    if (const std::size_t more = countObjects(*root) - 1; more > 0 && !admitInstances(more, asset.name)) {
        // Gives back the root's share: a frame count of 10 became 11 for the root and returns to
        // 10. The loaded tree is released on return.
        instancesThisFrame_ -= 1;
        return nullptr;
    }
    markInstanced(*root);
    SceneObject* raw = root.get();
    adopt(std::move(root), parent);
    // These are world coordinates, so the parent has to be linked first, and install comes last so
    // that hooks see the object in place.
    raw->transform().setPosition(position);
    raw->transform().setRotation(rotation);
    install(*raw);
    return raw;
}

void World::destroy(SceneObject* object) {
    if (!object || object->destroyed_ || object->destroyPending_) return;
    // A second destroy in the same frame finds the flag and queues nothing. The queue shares
    // ownership, so the object lives until finishDestroys.
    object->destroyPending_ = true;
    destroyQueue_.push_back(object->shared_from_this());
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_ || component->destroyPending_) return;
    component->destroyPending_ = true;
    destroyComponentQueue_.push_back(component->shared_from_this());
}

void World::finishDestroys() {
    // Teardown hooks may destroy more, which the next round handles. After eight rounds the
    // remainder waits in the queue for the next call, so hooks that keep destroying cannot hold up
    // the frame.
    for (int round = 0; round < 8 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& c : comps) {
            tearDownComponent(*c);
            auto& list = c->object_->components_;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& o : objects) {
            tearDown(*o);
            auto take = [&](std::vector<std::shared_ptr<SceneObject>>& list) {
                list.erase(std::remove(list.begin(), list.end(), o), list.end());
            };
            if (o->parent_)
                take(o->parent_->children_);
            else {
                // A root is in one of the two lists, and removing it from the other does nothing.
                take(roots_);
                take(persistent_);
            }
            o->parent_ = nullptr;
        }
    }
    compactHookLists();
}

void World::keepAcrossLoads(SceneObject* object) {
    if (!object) return;
    // Whole trees are kept: asking for a child keeps its root and everything under it.
    SceneObject* root = object->root();
    if (root->persistent_) return;
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == root; });
    if (it == roots_.end()) return;
    root->persistent_ = true;
    // Added before the erase, so a shared pointer to the tree exists throughout.
    persistent_.push_back(*it);
    roots_.erase(it);
}

// Goes depth first through the scene's roots, then the persistent ones, and a visitor returning
// false ends it all. The lists are walked in place, so a visitor must not add, remove or move
// objects.
void World::visitObjects(const std::function<bool(SceneObject&)>& visit) const {
    ++sceneWalks_;
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        if (o.destroyed_) return true;
        if (!visit(o)) return false;
        for (const auto& ch : o.children_)
            if (!walk(*ch)) return false;
        return true;
    };
    for (const auto& r : roots_)
        if (!walk(*r)) return;
    for (const auto& r : persistent_)
        if (!walk(*r)) return;
}

SceneObject* World::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        SceneObject* o = findByPath(name);
        // Only the first object at the path is considered; if it is inactive the result is null.
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    SceneObject* found = nullptr;
    visitObjects([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.name() == name) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

SceneObject* World::findByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // \"/A/B/C\" is split into the root name \"A\" and the rest \"B/C\". Inactive objects are
    // found too.
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto* list : {&roots_, &persistent_})
        for (const auto& r : *list) {
            if (r->destroyed_ || r->name() != first) continue;
            if (rest.empty()) return r.get();
            // When this root lacks the rest of the path, another root of the same name is tried.
            if (SceneObject* o = r->findChild(rest)) return o;
        }
    return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    const std::vector<SceneObject*>* tagged = taggedWith(tag);
    SceneObject* found = nullptr;
    if (!tagged) {
        visitObjects([&](SceneObject& o) {
            if (o.activeInHierarchy() && o.tag() == tag) {
                found = &o;
                return false;
            }
            return true;
        });
        return found;
    }
    // The index is in no useful order, so the earliest active object in the tree is picked, the
    // one a full walk would meet first.
    for (SceneObject* o : *tagged)
        if (o->activeInHierarchy() && (!found || precedes(*o, *found))) found = o;
    return found;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    const std::vector<SceneObject*>* tagged = taggedWith(tag);
    if (!tagged) {
        visitObjects([&](SceneObject& o) {
            if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
            return true;
        });
        return out;
    }
    for (SceneObject* o : *tagged)
        if (o->activeInHierarchy()) out.push_back(o);
    // Restores the order of the tree, which the index does not keep.
    std::sort(out.begin(), out.end(),
              [this](const SceneObject* a, const SceneObject* b) { return precedes(*a, *b); });
    return out;
}

const std::vector<SceneObject*>* World::taggedWith(std::string_view tag) const {
    static const std::vector<SceneObject*> none;
    // Null means \"not indexed, walk the tree\", while the empty list means that no object has the
    // tag.
    if (tag == "Untagged") return nullptr;
    const std::string* name = knownTag(tag);
    const auto it = name ? tagged_.find(name) : tagged_.end();
    return it == tagged_.end() ? &none : &it->second;
}

void World::indexTag(SceneObject& o) {
    // The index is keyed by the address of the tag's string, not its text, so equal tags must
    // share one string.
    if (o.tag() != "Untagged") tagged_[&o.tag()].push_back(&o);
}

// Has to run while the object still has the tag it was indexed under. The last entry fills the
// gap, which avoids shifting the list but loses its order.
void World::unindexTag(SceneObject& o) {
    const auto it = tagged_.find(&o.tag());
    if (it == tagged_.end()) return;
    auto& list = it->second;
    if (const auto at = std::find(list.begin(), list.end(), &o); at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
    if (list.empty()) tagged_.erase(it);
}

bool World::precedes(const SceneObject& a, const SceneObject& b) const {
    auto chain = [](const SceneObject& o) {
        std::vector<const SceneObject*> c;
        for (const SceneObject* p = &o; p; p = p->parent_) c.push_back(p);
        std::reverse(c.begin(), c.end());
        return c;
    };
    // The running scene's roots come first, then the persistent ones.
    auto rootPlace = [this](const SceneObject* r) {
        auto at = [r](const std::vector<std::shared_ptr<SceneObject>>& list) {
            return std::find_if(list.begin(), list.end(), [r](const auto& e) { return e.get() == r; }) -
                   list.begin();
        };
        const auto inScene = at(roots_);
        // A persistent root is placed after all scene roots: with three of those, the second
        // persistent one gets 3 + 1 = 4.
        return inScene < static_cast<long>(roots_.size()) ? inScene : inScene + at(persistent_);
    };
    // For R/A/X and R/B the chains part below R, so the order of A and B among R's children
    // decides. An object does not precede itself, as std::sort requires.
    const auto ca = chain(a), cb = chain(b);
    if (ca.front() != cb.front()) return rootPlace(ca.front()) < rootPlace(cb.front());
    std::size_t i = 1;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    // An object comes before everything below it.
    if (i == ca.size() || i == cb.size()) return ca.size() < cb.size();
    const auto& siblings = ca[i - 1]->children_;
    for (const auto& s : siblings) {
        if (s.get() == ca[i]) return true;
        if (s.get() == cb[i]) return false;
    }
    return false;
}

// Messages and handlers

bool World::callHandler(Component& target, std::string_view name, std::optional<double> arg) {
    const TypeInfo* t = target.typeInfo();
    const HandlerInfo* h = t ? t->handler(name) : nullptr;
    if (!h) return false;
    // A missing argument is passed on as 0.
    h->call(target, arg.value_or(0.0));
    return true;
}

int World::sendMessage(SceneObject& object, std::string_view name, std::optional<double> arg,
                       bool requireReceiver) {
    int receivers = 0;
    if (object.activeInHierarchy()) {
        auto comps = object.components_;
        // Disabled behaviours receive the message too; an inactive object has no receivers at all.
        for (auto& c : comps)
            if (asBehaviour(*c) && !c->destroyed_ && callHandler(*c, name, arg)) ++receivers;
    }
    if (receivers == 0 && requireReceiver)
        Log::error("SendMessage " + std::string(name) + " has no receiver!");
    return receivers;
}

// Routines

void World::destroyChain(Routine::Handle h) {
    if (!h) return;
    auto& w = h.promise().wait;
    // A waiting routine holds its child's frame, so the innermost is freed first and the link
    // cleared before the parent's own frame goes.
    if (w.kind == Routine::Wait::Kind::Child && w.child) {
        destroyChain(w.child);
        w.child = nullptr;
    }
    h.destroy();
}

namespace {
void settle(Routine::Handle h, const Time& time) {
    auto& w = h.promise().wait;
    // Fixes the wait's frame and deadline once: 2 seconds settled at 10.0 end at 12.0, and
    // settling again does not move them. A child has its own wait, settled in turn.
    if (!w.settled) {
        w.settled = true;
        w.frame = time.frameCount();
        if (w.kind == Routine::Wait::Kind::Seconds) w.until = time.now() + w.seconds;
    }
    if (w.kind == Routine::Wait::Kind::Child && w.child) settle(w.child, time);
}

bool ready(Routine::Handle h, const Time& time) {
    auto& w = h.promise().wait;
    // A wait lasts at least until the next frame, even one of 0 seconds or with a condition that
    // already holds.
    if (time.frameCount() <= w.frame) return false;
    switch (w.kind) {
        case Routine::Wait::Kind::NextFrame:
            return true;
        case Routine::Wait::Kind::Seconds:
            return time.now() >= w.until - 1e-9;
        case Routine::Wait::Kind::Until:
            return !w.predicate || w.predicate();
        case Routine::Wait::Kind::Child:
            // The innermost child's wait decides for the whole chain.
            return w.child && ready(w.child, time);
    }
    return false;
}

void advance(Routine::Handle h, const Time& time) {
    auto& w = h.promise().wait;
    if (w.kind == Routine::Wait::Kind::Child && w.child) {
        // Only the innermost routine is resumed. When it finishes, its parent goes on in the same
        // frame instead of waiting for the next.
        advance(w.child, time);
        if (!w.child.done()) return;
        w = Routine::Wait{};  // the parent's awaiter frees the finished child as it resumes
    }
    h.resume();
    if (!h.done()) settle(h, time);
}
}  // namespace

void World::startRoutine(Behaviour& owner, Routine routine, std::string name) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // The handle was released from the Routine above, so a refused start has to free it here.
    if (!owner.object().activeInHierarchy() || owner.isDestroyed()) {
        Log::error("routine: cannot start '" + (name.empty() ? std::string("routine") : name) +
                   "' on inactive object '" + owner.object().path() + "'");
        destroyChain(h);
        return;
    }
    routines_.push_back(RoutineEntry{&owner, std::move(name), h});
    // The routine runs at once up to its first wait and may start others, which can reallocate the
    // list; hence an index and not a reference across the resume.
    const std::size_t index = routines_.size() - 1;
    routines_[index].running = true;
    h.resume();
    RoutineEntry& e = routines_[index];
    e.running = false;
    if (e.cancelled || h.done()) {
        destroyChain(h);
        e.handle = nullptr;
        return;
    }
    settle(h, time_);
}

void World::cancelEntry(RoutineEntry& e) {
    e.cancelled = true;
    // A coroutine must not be destroyed while it runs, as when it stops itself. It is then only
    // marked, and the code that resumed it frees it afterwards.
    if (!e.running && e.handle) {
        destroyChain(e.handle);
        e.handle = nullptr;
    }
}

void World::stopRoutines(const Behaviour& owner, std::string_view name) {
    for (auto& e : routines_)
        if (e.owner == &owner && !e.cancelled && (name.empty() || e.name == name)) cancelEntry(e);
}

void World::cancelRoutinesOf(const SceneObject& o) {
    for (auto& e : routines_)
        if (!e.cancelled && &e.owner->object() == &o) cancelEntry(e);
}

void World::runRoutines() {
    // Routines started during the pass are left for the next frame.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines_[i].cancelled || !routines_[i].handle) continue;
        Routine::Handle h = routines_[i].handle;
        if (!ready(h, time_)) continue;
        routines_[i].running = true;
        advance(h, time_);
        RoutineEntry& e = routines_[i];
        e.running = false;
        if (e.cancelled || h.done()) {
            destroyChain(h);
            e.handle = nullptr;
        }
    }
    // Entries are erased only here, after the pass, so the indexes used above and in startRoutine
    // stay valid.
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
        routines_.end());
}

// Scheduled calls

void World::scheduleCall(Behaviour& owner, std::string_view name, double delay, double period) {
    const TypeInfo* t = owner.typeInfo();
    if (!t || !t->handler(name)) {
        Log::error("invoke: " + std::string(owner.typeName()) + " has no handler '" + std::string(name) +
                   "'");
        return;
    }
    // A negative delay counts as 0, and a period of 0 or less means a single call. The due time is
    // in scaled time, so it stands still at scale 0.
    calls_.push_back(ScheduledCall{&owner, std::string(name), time_.now() + std::max(0.0, delay), period});
}

void World::cancelCalls(const Behaviour& owner, std::string_view name) {
    // Only marked, because a handler may cancel while runScheduledCalls is going through the list.
    for (auto& c : calls_)
        if (c.owner == &owner && (name.empty() || c.name == name)) c.cancelled = true;
}

bool World::hasCalls(const Behaviour& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const ScheduledCall& c) {
        return !c.cancelled && c.owner == &owner && (name.empty() || c.name == name);
    });
}

void World::runScheduledCalls() {
    const double now = time_.now();
    const std::size_t n = calls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Catches up on missed repeats: due at 1.0 with a period of 0.1 and the time at 1.25, it
        // calls for 1.0, 1.1 and 1.2, then waits for 1.3.
        for (int repeat = 0; repeat < kMaxRepeatsPerFrame; ++repeat) {
            if (calls_[i].cancelled || calls_[i].due > now + 1e-9) break;
            Behaviour* owner = calls_[i].owner;
            // Owner and name are copied out because the handler may schedule calls and reallocate
            // the list.
            const std::string name = calls_[i].name;
            // The entry is updated before the call, so the handler can still cancel it. Adding the
            // period to the due time, not to the current time, keeps late frames from delaying
            // later repeats.
            if (calls_[i].period > 0)
                calls_[i].due += calls_[i].period;
            else
                calls_[i].cancelled = true;
            callHandler(*owner, name, std::nullopt);
        }
    }
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [](const ScheduledCall& c) { return c.cancelled; }),
        calls_.end());
}

// Scenes

bool World::readBuild() {
    if (assets_.contentDir().empty()) return false;
    const auto file = assets_.contentDir() / "scenes" / "build.json";
    auto doc = readJsonFile(file);
    if (!doc) {
        Log::error(doc.error());
        return false;
    }
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        Log::error("scene: " + file.string() + ": /scenes: expected an array of scene names");
        return false;
    }
    buildScenes_.clear();
    for (std::size_t i = 0; i < (*doc)["scenes"].size(); ++i) {
        const auto& s = (*doc)["scenes"][i];
        // A bad entry is reported and left out, so the scenes after it move up one build index.
        if (!s.is_string()) {
            Log::error("scene: " + file.string() + ": /scenes/" + std::to_string(i) +
                       ": expected a scene name");
            continue;
        }
        buildScenes_.push_back(s.get<std::string>());
    }
    return true;
}

int World::sceneBuildIndex() const {
    auto it = std::find(buildScenes_.begin(), buildScenes_.end(), sceneName_);
    // A scene loaded from a path outside the build has the index -1 unless its file name matches a
    // listed scene.
    return it == buildScenes_.end() ? -1 : static_cast<int>(it - buildScenes_.begin());
}

std::optional<std::filesystem::path> World::scenePath(std::string_view nameOrPath) const {
    const std::string s(nameOrPath);
    // A slash or a \".json\" ending marks a path, used as it stands; a bare name must be in the
    // build, so \"Menu\" becomes scenes/Menu.json in the content folder.
    if (s.find('/') != std::string::npos || (s.size() > 5 && s.ends_with(".json")))
        return std::filesystem::path(s);
    if (std::find(buildScenes_.begin(), buildScenes_.end(), s) == buildScenes_.end()) return std::nullopt;
    return assets_.contentDir() / "scenes" / (s + ".json");
}

bool World::loadSceneNow(std::string_view nameOrPath) {
    const auto file = scenePath(nameOrPath);
    if (!file) {
        Log::error("scene: no scene named '" + std::string(nameOrPath) + "' in the build");
        return false;
    }
    auto doc = readJsonFile(*file);
    if (!doc) {
        Log::error(doc.error());
        return false;
    }
    return loadSceneFromJson(*doc, file->string());
}

bool World::loadSceneFromJson(const Json& doc, const std::string& file) {
    // The new scene is built completely before the old one is touched, so a failed load leaves the
    // running scene as it was.
    auto loaded = SceneLoader(*this).loadScene(doc, file);
    if (!loaded) {
        Log::error(loaded.error());
        return false;
    }
    finishDestroys();
    unloadScene();
    // The busy indicator that a scene started while it asked for the next one ends with it.
    app_.setBusyIndicator(false);
    previousSceneName_ = std::move(sceneName_);
    // The name is the file's stem: scenes/Level1.json gives \"Level1\".
    sceneName_ = std::filesystem::path(file).stem().string();
    // All roots are linked before the first is installed, so a creation hook can already reach
    // later roots by path.
    for (auto& r : *loaded) roots_.push_back(r);
    // Install in scene order; objects that creation hooks add are already installed, and a hook may
    // move a root to the persistent objects meanwhile, so the loaded list is walked, not roots_.
    for (auto& root : *loaded) install(*root);
    store_.flushIfRequested();
    return true;
}

void World::unloadScene() {
    // The list is emptied first, so hooks of the old scene cannot find its roots there, and a root
    // created by such a hook is not torn down with it. Persistent roots stay.
    auto old = std::move(roots_);
    roots_.clear();
    for (auto& r : old) tearDown(*r);
    finishDestroys();
    for (auto& m : modules_) m->sceneUnloaded();
}

void World::loadScene(std::string_view name) {
    // Only the last request of a frame counts, as it replaces an earlier one.
    pendingLoad_ = std::string(name);
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
        Log::error("scene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    pendingLoad_ = buildScenes_[buildIndex];
}

void World::applySceneLoad() {
    if (!pendingLoad_) return;
    const std::string name = std::move(*pendingLoad_);
    // Cleared before the load, so that a creation hook of the new scene can already ask for the
    // next one.
    pendingLoad_.reset();
    // Requested loads take names from the build only; a path is accepted by loadSceneNow alone.
    if (name.find('/') != std::string::npos || name.ends_with(".json")) {
        Log::error("scene: no scene named '" + name + "' in the build");
        return;
    }
    loadSceneNow(name);
}

std::uint64_t World::transformHash() const {
    std::uint64_t h = 1469598103934665603ull;
    // Mixes in one byte at a time, so the result depends on the order of the walk as well as on
    // names and positions.
    auto mix = [&](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    visitObjects([&](SceneObject& o) {
        mix(o.name().data(), o.name().size());
        const Vec3 p = o.transform().position();
        const Quat q = o.transform().rotation();
        // Seven floats in a row have no padding between them. Their exact bits count, so 0 and -0
        // hash differently; inactive objects are included.
        const float v[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
        mix(v, sizeof v);
        return true;
    });
    return h;
}

// Assets

std::filesystem::path AssetCatalog::fileFor(std::string_view kind, std::string_view name) const {
    const std::string n(name);
    if (kind == "clip") return contentDir_ / "audio" / (n + ".wav");
    if (kind == "template") return contentDir_ / "templates" / (n + ".json");
    if (kind == "animation") return contentDir_ / "animations" / (n + ".json");
    if (kind == "mesh") return {};  // made in code only
    // Any kind not named above is looked up as a sprite picture.
    return contentDir_ / "sprites" / (n + ".png");
}

void AssetCatalog::addBuiltin(std::string_view kind, std::string_view name) {
    // The kind is part of the key, so the same name can be built in for one kind and unknown for
    // another.
    builtins_.insert(std::string(kind) + ":" + std::string(name));
}

bool AssetCatalog::exists(std::string_view kind, std::string_view name) const {
    // A name with a slash or \"..\" could lead out of the kind's folder and is reported as
    // missing.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return false;
    if (builtins_.count(std::string(kind) + ":" + std::string(name))) return true;
    const auto file = fileFor(kind, name);
    std::error_code ec;
    // The error code makes a failing file query count as \"does not exist\" instead of throwing.
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

}  // namespace engine
