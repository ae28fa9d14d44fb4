#pragma once
// Process-wide statics whose values belong to the running world: a type's `instance` or a rotation
// position keeps its static name, and every world clears them all when it ends, so nothing of one run
// (or one test) reaches the next. Their field codec is in describe.h.
#include <functional>
#include <utility>

#include "platform/engine/ref.h"

namespace engine {

namespace world_statics {
/// Called by each WorldStatic once, at static initialisation.
void add(std::function<void()> clear);
/// Puts every WorldStatic back to its initial value (the world calls it when it ends).
void clearAll();
}  // namespace world_statics

/// A value held for the running world: reads and writes as the value; the world's end resets it.
template <class T>
class WorldStatic {
  public:
    explicit WorldStatic(T initial = T{}) : initial_(initial), value_(std::move(initial)) {
        world_statics::add([this] { value_ = initial_; });
    }
    WorldStatic(const WorldStatic&) = delete;
    WorldStatic& operator=(const WorldStatic&) = delete;

    WorldStatic& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    template <class U>
    WorldStatic& operator+=(const U& by) {
        value_ += by;
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& value() { return value_; }
    const T& value() const { return value_; }

  private:
    T initial_;
    T value_;
};

/// A world's single object of a kind (`GameManager::instance`): reads as the weak reference it holds.
template <class C>
class WorldStatic<Ref<C>> {
  public:
    WorldStatic() {
        world_statics::add([this] { value_.reset(); });
    }
    WorldStatic(const WorldStatic&) = delete;
    WorldStatic& operator=(const WorldStatic&) = delete;

    WorldStatic& operator=(C* target) {
        value_ = target;
        return *this;
    }
    C* get() const { return value_.get(); }
    C* operator->() const { return value_.get(); }
    explicit operator bool() const { return static_cast<bool>(value_); }
    void reset() { value_.reset(); }
    Ref<C>& value() { return value_; }
    const Ref<C>& value() const { return value_; }

  private:
    Ref<C> value_;
};

}  // namespace engine
