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
    Ref(T* target) {
        if (target) ptr_ = std::static_pointer_cast<T>(target->sharedSelf());
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The target, or nullptr when none was set or it has been destroyed.
    T* get() const {
        T* p = ptr_.lock().get();
        return (p && !p->isDestroyed()) ? p : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { ptr_.reset(); }
    /// True when the reference was set to a target that has since been destroyed (not when unset).
    bool lost() const {
        const std::weak_ptr<T> none;
        return !get() && (ptr_.owner_before(none) || none.owner_before(ptr_));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
