#include "platform/engine/routine.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    // A failing routine ends on its own; it never takes the frame loop down with it.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine: ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine: ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    child.resume();
    if (child.done()) return false;  // finished at once: the parent goes straight on
    parent.promise().wait = Wait{Wait::Kind::Child, 0, 0, false, 0, {}, child};
    return true;
}

void Routine::ChildAwaiter::await_resume() noexcept {
    if (child) {
        child.destroy();
        child = nullptr;
    }
}

}  // namespace engine
