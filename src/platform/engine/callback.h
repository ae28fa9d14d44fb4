#pragma once
// A public callback of a behaviour: subscribers added at run time, called in the order they came.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/field_codec.h"

namespace engine {

template <class... Args>
class Callback {
  public:
    Callback() = default;
    // A cloned object starts without subscribers: they were given to the original.
    Callback(const Callback&) {}
    Callback& operator=(const Callback&) {
        subscribers_.clear();
        return *this;
    }

    /// Returns the id that unsubscribe takes.
    int subscribe(std::function<void(Args...)> fn) {
        subscribers_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void unsubscribe(int id) {
        std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
    }
    bool hasSubscribers() const { return !subscribers_.empty(); }
    std::size_t count() const { return subscribers_.size(); }

    /// Calls every subscriber; one that a call unsubscribes on the way is skipped.
    void raise(Args... args) const {
        const std::vector<Subscriber> now = subscribers_;
        for (const Subscriber& s : now) {
            const bool still = std::any_of(subscribers_.begin(), subscribers_.end(),
                                           [&](const Subscriber& x) { return x.id == s.id; });
            if (still) s.fn(args...);
        }
    }

  private:
    struct Subscriber {
        int id;
        std::function<void(Args...)> fn;
    };
    std::vector<Subscriber> subscribers_;
    int lastId_ = 0;
};

/// A callback shows as its number of subscribers; scenes cannot fill it (subscribing is run-time work).
template <class... Args>
struct FieldCodec<Callback<Args...>> : PlainCodec {
    static constexpr const char* kKind = "callback";
    static void read(const Json& j, Callback<Args...>&, LoadContext& ctx) {
        if (!json::isNull(j) && !(json::isWhole(j) && json::toInteger(j) == 0))
            ctx.fail("a callback is subscribed at run time, not in the scene");
    }
    static void write(const Callback<Args...>& c, Json& out) { json::setValue(out, c.count()); }
};

}  // namespace engine
