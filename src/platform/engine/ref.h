#pragma once
// Weak references between scene objects and components: they read empty once the target is destroyed.
#include <cstddef>
#include <memory>

namespace engine {

/// A weak reference to an engine-owned SceneObject or Component (or a type derived from one).
/// Never dangles: after the target's destruction at the end of its frame, get() returns nullptr.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// `target` must be owned by the engine (created through a World), or null.
    Ref(T* target) : raw_(target) {
        if (target) ptr_ = std::static_pointer_cast<T>(target->sharedSelf());
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The target, or nullptr when none was set or it has been destroyed.
    T* get() const {
        // The target is alive while its owner holds it (the game runs on one thread), so reading it
        // takes no reference count.
        if (!raw_ || ptr_.expired()) return nullptr;
        return raw_->isDestroyed() ? nullptr : raw_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_.reset();
        raw_ = nullptr;
    }
    /// True when the reference was set to a target that has since been destroyed (not when unset).
    bool lost() const {
        const std::weak_ptr<T> none;
        return !get() && (ptr_.owner_before(none) || none.owner_before(ptr_));
    }

    /// True when both were set to the same target, or both never set; reads neither target, so it
    /// costs no reference count (a target destroyed since still counts as the same).
    bool sameTarget(const Ref& other) const {
        return !ptr_.owner_before(other.ptr_) && !other.ptr_.owner_before(ptr_);
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::weak_ptr<T> ptr_;
    T* raw_ = nullptr;
};

}  // namespace engine
