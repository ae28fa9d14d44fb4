#pragma once
// Scene objects, their transforms and the components they carry.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/slot_pool.h"

namespace engine {

class World;
class SceneObject;
class Component;
struct TypeInfo;

inline constexpr int kIgnoreRaycastLayer = 2;

/// Internal: the one shared copy of a tag's name that objects point at, or null when no object was
/// ever given that tag.
const std::string* knownTag(std::string_view tag);

/// The named layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
std::string_view layerName(int layer);
/// The layer of a name, or -1.
int layerByName(std::string_view name);

enum class Space { World, Self };

/// Position, rotation and scale of a scene object relative to its parent.
/// Lives inside its SceneObject; the hierarchy itself is kept by the objects.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }

    /// Local pose, relative to the parent (or the world for a root).
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    /// The local Euler angles' yaw (`math::toEulerYaw` of the local rotation), worked out once per
    /// rotation: a drone's travel and its tilt both read it every step.
    float localYaw() const;
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::fromEuler(degrees)); }

    /// World pose.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(math::fromEuler(degrees)); }
    /// Product of the scales up the hierarchy (exact without rotated, non-uniform parents).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    /// Turns forward towards a world point.
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);

    glm::mat4 localToWorldMatrix() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    /// Hierarchy, through the owning objects.
    Transform* parent() const;
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform* child(std::size_t index) const;
    /// A descendant by relative path ("Arm/Hand"), active or not.
    Transform* find(std::string_view path) const;

    /// Bumped on every change of this transform's pose; the physics uses it to follow code moves.
    std::uint64_t version() const { return version_; }

  private:
    SceneObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t version_ = 0;
    mutable float yaw_ = 0;
    mutable bool yawKnown_ = false;
};

/// The base of every component: the engine's own and the game's behaviours.
class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isLive() const { return live_; }
    bool isDestroyed() const { return destroyed_; }

    /// The registered description of this component's type (null for unregistered types).
    const TypeInfo* typeInfo() const { return type_; }
    std::string_view typeName() const;

    template <class T>
    T* getComponent() const;

    std::shared_ptr<Component> sharedSelf() { return shared_from_this(); }

    /// After fields were written from outside the component's own setters (a scenario's `set`), so
    /// state built from them can follow.
    virtual void fieldsChanged() {}

  protected:
    /// Once, the first time the object is active in the hierarchy.
    virtual void onCreate() {}
    /// Each time the component becomes live / stops being live.
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// When the object or component is destroyed, or its scene unloads (only after onCreate).
    virtual void onDestroy() {}

  private:
    friend class World;
    friend class SceneObject;
    friend class Registry;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    bool isBehaviour_ = false;  // told once at attachment: the lifecycle asks at every change
};

/// A node of a scene: name, tag, layer, activation, a transform, components and children.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return *tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return *tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    /// Active and every parent active (and part of a running scene).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs onCreate/onEnable or onDisable on the components that change state.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    /// Re-parents under `parent` (null: a root of the current scene).
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    SceneObject* root();
    /// "/Root/Child/..." from the scene root.
    std::string path() const;
    /// A descendant by relative path ("Arm/Hand"), active or not.
    SceneObject* findChild(std::string_view path) const;

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// This object's or a descendant's component, depth-first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    /// Adds a component; it gets its hooks at once if the object is active in the hierarchy.
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    Component* addComponent(std::shared_ptr<Component> component);

    bool isDestroyed() const { return destroyed_; }
    std::shared_ptr<SceneObject> sharedSelf() { return shared_from_this(); }

    /// Internal: the physics' count of colliders here that it moves only when told (statics), and of
    /// those here and below; moving an object with none below it costs the physics nothing.
    std::uint16_t physicsStatics = 0;
    std::uint32_t physicsStaticsBelow() const { return staticsBelow_; }
    /// Internal: counts statics added (1) or removed (-1) here, in this object and its parents.
    void countStatics(int delta);

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    void attachComponent(std::shared_ptr<Component> c);
    // Tells the world (when it watches moves) that this object's pose or parent changed.
    void noteMoved(bool reparented = false);

    World* world_;
    std::string name_;
    const std::string* tag_;  // one shared copy of each tag name
    std::uint32_t staticsBelow_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    bool persistent_ = false;
    bool instanced_ = false;  // made by World::instantiate, counted against its limit while alive
    bool moveNoted_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_;
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T, class... Args>
T* SceneObject::addComponent(Args&&... args) {
    auto c = makePooled<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    addComponent(std::move(c));
    return raw;
}

}  // namespace engine
