/*
 * Implements the scene hierarchy: transforms, components and the objects that own them. An object
 * holds its children by shared pointer and knows its parent by plain pointer; world poses are
 * computed on demand by walking up those parents. Changes to a pose, tag, active state or parent
 * are stored first on the object, and the world is then told, but only while the object is in it.
 * Static colliders are counted up the parent chain so that a move can be ignored cheaply when none
 * are affected.
 */
#include "platform/engine/object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_set>

#include "platform/engine/registry.h"
#include "platform/engine/world.h"

namespace engine {

std::string_view layerName(int layer) {
    switch (layer) {
        case 0:
            return "Default";
        case 1:
            return "TransparentFX";
        case 2:
            return "Ignore Raycast";
        case 4:
            return "Water";
        case 5:
            return "UI";
        default:
            return "";
    }
}

int layerByName(std::string_view name) {
    for (int i = 0; i < 32; ++i)
        if (!layerName(i).empty() && layerName(i) == name) return i;
    return -1;
}

// Transform

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    ++version_;
    owner_->noteMoved();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    // Drops the yaw cached by localYaw, which would otherwise go on returning the old rotation's
    // value.
    yawKnown_ = false;
    ++version_;
    owner_->noteMoved();
}

float Transform::localYaw() const {
    if (!yawKnown_) {
        yaw_ = math::toEulerYaw(localRotation_);
        yawKnown_ = true;
    }
    return yaw_;
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    ++version_;
    owner_->noteMoved();
}

// Applies scale, then rotation, then translation, then the parents' matrices up to the root.
// Nothing is cached, so the cost grows with depth.
glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    if (const Transform* p = parent()) m = p->localToWorldMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    return Vec3(p->localToWorldMatrix() * Vec4(localPosition_, 1.0f));
}

// Brings the world point into the parent's space. Under an unrotated parent at x = 10 with scale
// 2, world x = 14 is stored as local x = 2.
void Transform::setPosition(const Vec3& pos) {
    const Transform* p = parent();
    setLocalPosition(p ? Vec3(glm::inverse(p->localToWorldMatrix()) * Vec4(pos, 1.0f)) : pos);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& q) {
    const Transform* p = parent();
    // Undoes the parent's rotation first: under a parent yawed by 90, a world yaw of 120 is stored
    // as 30.
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

// Multiplies the scales per axis and ignores rotation, so under a rotated, unevenly scaled parent
// it only approximates the true shape.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(math::lookRotation(dir, worldUp));
}

void Transform::translate(const Vec3& delta, Space space) {
    // In Self space the delta is turned by the rotation but not scaled, so a length of 1 stays 1
    // world unit.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = math::fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; on the left, below, about the
    // world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f));
}

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    owner_->setParent(parent ? &parent->object() : nullptr, worldPositionStays);
}

std::size_t Transform::childCount() const {
    return owner_->children().size();
}

Transform* Transform::child(std::size_t index) const {
    const auto& ch = owner_->children();
    return index < ch.size() ? &ch[index]->transform() : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    SceneObject* o = owner_->findChild(path);
    return o ? &o->transform() : nullptr;
}

// Component

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // object_ is null until the component is attached. Outside the world only the flag changes.
    if (object_ && object_->inWorld_ && !destroyed_) object_->world().setComponentEnabled(*this, on);
}

std::string_view Component::typeName() const {
    return type_ ? std::string_view(type_->name) : "component";
}

// SceneObject

namespace {

// Tags are few and shared by many objects: each object points at the one copy of its tag's name. The
// set lives as long as the program, so no object outlives the name it points at.
std::unordered_set<std::string>& tagNames() {
    static auto* tags = new std::unordered_set<std::string>;
    return *tags;
}

// Elements of an unordered_set keep their address when it grows, so equal tags share one pointer
// and setTag can compare pointers instead of text.
const std::string* internTag(std::string tag) {
    return &*tagNames().insert(std::move(tag)).first;
}

}  // namespace

// Looks up without adding; null means that no object has ever been given this tag.
const std::string* knownTag(std::string_view tag) {
    auto& names = tagNames();
    const auto it = names.find(std::string(tag));
    return it == names.end() ? nullptr : &*it;
}

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), tag_(internTag("Untagged")), transform_(*this) {}

void SceneObject::setTag(std::string tag) {
    const std::string* now = internTag(std::move(tag));
    if (now == tag_) return;
    // The order matters: the world receives only the object, so the old tag must still be in place
    // when it is removed from the index, and the new one when it is added.
    if (inWorld_) world_->unindexTag(*this);
    tag_ = now;
    if (inWorld_) world_->indexTag(*this);
}

void SceneObject::countStatics(int delta) {
    physicsStatics = static_cast<std::uint16_t>(physicsStatics + delta);
    // staticsBelow_ includes the object's own statics. A delta of -1 becomes 4294967295, and
    // unsigned wrap-around turns the addition into a subtraction: 3 becomes 2.
    for (SceneObject* o = this; o; o = o->parent_) o->staticsBelow_ += static_cast<std::uint32_t>(delta);
}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (inWorld_ && !destroyed_) world_->refreshActive(*this, parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string SceneObject::path() const {
    std::string p;
    for (const SceneObject* o = this; o; o = o->parent_) p = "/" + o->name_ + p;
    return p;
}

// Empty segments are skipped, so "/a//b" equals "a/b", and a path with no segments returns null.
// Of several live children with the same name only the first is followed, even if the rest of the
// path exists under another.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty() && o) {
        const auto slash = path.find('/');
        const std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (seg.empty()) continue;
        const SceneObject* next = nullptr;
        for (const auto& c : o->children_)
            if (c->name_ == seg && !c->destroyed_) {
                next = c.get();
                break;
            }
        o = next;
    }
    return const_cast<SceneObject*>(o == this ? nullptr : o);
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose must be read before the links change, as it is computed through the old
    // parent.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();

    // Removing the object from its list may drop the last other owner; this pointer keeps it alive
    // until the new list holds it.
    std::shared_ptr<SceneObject> self = shared_from_this();
    // The statics below this object now count in the new parents instead of the old.
    for (SceneObject* p = parent_; p && staticsBelow_ > 0; p = p->parent_) p->staticsBelow_ -= staticsBelow_;
    // An ancestor common to both chains is first reduced and then raised by the same amount, so
    // its count ends unchanged.
    for (SceneObject* p = parent; p && staticsBelow_ > 0; p = p->parent_) p->staticsBelow_ += staticsBelow_;
    auto take = [&](std::vector<std::shared_ptr<SceneObject>>& list) {
        list.erase(std::remove(list.begin(), list.end(), self), list.end());
    };
    if (parent_)
        take(parent_->children_);
    else if (inWorld_) {
        // A parentless object may stand in either list, so both are searched; one detached from a
        // parent later joins roots_.
        take(world_->roots_);
        take(world_->persistent_);
    }
    parent_ = parent;
    if (parent)
        parent->children_.push_back(self);
    else if (inWorld_)
        world_->roots_.push_back(self);

    if (worldPositionStays) {
        // The setters work through parent(), so they give the right local values only now that
        // parent_ is the new one.
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the parent's
        // scale is 0, the world value is kept to avoid a division by zero.
        transform_.setLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : scale.x,
                                      ps.y != 0 ? scale.y / ps.y : scale.y,
                                      ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    // Called even when the local pose is untouched, because a new parent moves the object in the
    // world.
    noteMoved(true);
    if (inWorld_ && !destroyed_) world_->refreshActive(*this, parent ? parent->activeInHierarchy_ : true);
}

void SceneObject::noteMoved(bool reparented) {
    if (!inWorld_ || !world_->movesWatched_) return;
    // Only static colliders follow moves when told; bodies and followers read their poses each step.
    if (!reparented && staticsBelow_ == 0) return;
    // Weak pointers let a noted object die before the list is read.
    if (reparented) world_->reparented_.push_back(weak_from_this());
    // The flag keeps repeated moves from adding further entries to moved_ while it is set;
    // reparented_ has no such guard and may list an object more than once.
    if (moveNoted_) return;
    moveNoted_ = true;
    world_->moved_.push_back(weak_from_this());
}

void SceneObject::attachComponent(std::shared_ptr<Component> c) {
    c->object_ = this;
    c->isBehaviour_ = dynamic_cast<const Behaviour*>(c.get()) != nullptr;
    const Component& component = *c;
    // typeid on a reference to a polymorphic object yields the dynamic type, so the registry is
    // asked for the derived class. A type set beforehand is kept.
    if (!c->type_) c->type_ = world_->registry().find(typeid(component));
    components_.push_back(std::move(c));
}

Component* SceneObject::addComponent(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    attachComponent(std::move(component));
    // The world is told last, when the component already has its owner and type and stands in
    // components_.
    if (inWorld_ && !destroyed_) world_->componentBecameAttached(*this, *raw);
    return raw;
}

}  // namespace engine
