// Engine core figures: per-frame hook dispatch and scene loading. Run:
//   build/default/bench/engine_bench
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/describe.h"
#include "platform/engine.h"
#include "side_by_side.h"

namespace {

class Empty : public engine::Behaviour {
  public:
    void onFrame() override { benchmark::ClobberMemory(); }
};

class Sink : public engine::LogSink {
  public:
    void write(const engine::LogLine&) override {}
};

engine::Registry& benchRegistry() {
    static engine::Registry r = [] {
        engine::Registry reg;
        reg.add<Empty>("Empty");
        return reg;
    }();
    return r;
}

// One frame of the loop with N live behaviours whose onFrame does nothing.
void BM_FrameDispatch(benchmark::State& state) {
    engine::World world(benchRegistry(), {});
    for (int i = 0; i < state.range(0); ++i) world.createObject("o")->addComponent<Empty>();
    world.runFrame(1.0f / 60.0f);
    for (auto _ : state) world.runFrame(1.0f / 60.0f);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000);

// The baseline: a plain loop of virtual calls over the same kind of objects.
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<engine::Behaviour>> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<Empty>());
    for (auto _ : state)
        for (auto& o : objects) o->onFrame();
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

// The least a hook can do: count its call in the behaviour's own data.
class FrameCounter : public engine::Behaviour {
  public:
    void onFrame() override {
        ++calls;
        benchmark::ClobberMemory();
    }
    std::uint64_t calls = 0;
};

class StepCounter : public engine::Behaviour {
  public:
    void onPhysicsStep() override {
        ++calls;
        benchmark::ClobberMemory();
    }
    std::uint64_t calls = 0;
};

engine::Registry& counterRegistry() {
    static engine::Registry r = [] {
        engine::Registry reg;
        reg.add<FrameCounter>("FrameCounter");
        reg.add<StepCounter>("StepCounter");
        return reg;
    }();
    return r;
}

// A frame of N live behaviours whose hook counts its call, against a plain loop of N virtual calls of
// that hook on the same type, per behaviour: onFrame (one 1/60 s frame) or onPhysicsStep (one 0.02 s
// frame, one step). Each side's calls are counted before timing: N a pass. Target: at most 1.5× the
// loop at every N.
template <class Counter>
void dispatchVsVirtualLoop(benchmark::State& state, float frame, void (engine::Behaviour::*hook)()) {
    const int count = static_cast<int>(state.range(0));
    engine::World world(counterRegistry(), {});
    std::vector<Counter*> inWorld;
    for (int i = 0; i < count; ++i) inWorld.push_back(world.createObject("o")->addComponent<Counter>());
    std::vector<std::unique_ptr<engine::Behaviour>> objects;
    for (int i = 0; i < count; ++i) objects.push_back(std::make_unique<Counter>());
    auto calls = [](const auto& list) {
        std::uint64_t n = 0;
        for (const auto& c : list) n += static_cast<const Counter&>(*c).calls;
        return n;
    };
    world.runFrame(frame);  // the first frame starts them
    const std::uint64_t before = calls(inWorld);
    world.runFrame(frame);
    for (auto& o : objects) ((*o).*hook)();
    const std::uint64_t ours = calls(inWorld) - before, loop = calls(objects);
    if (!bench::sameWork(state, ours == loop && loop == static_cast<std::uint64_t>(count),
                         std::to_string(ours) + " calls a frame, " + std::to_string(loop) + " a loop"))
        return;
    bench::sideBySide(
        state, [&] { world.runFrame(frame); },
        [&] {
            for (auto& o : objects) ((*o).*hook)();
        },
        count);
}

void BM_DispatchVsVirtualLoop(benchmark::State& state) {
    dispatchVsVirtualLoop<FrameCounter>(state, 1.0f / 60.0f, &engine::Behaviour::onFrame);
}
BENCHMARK(BM_DispatchVsVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime();

void BM_StepDispatchVsVirtualLoop(benchmark::State& state) {
    dispatchVsVirtualLoop<StepCounter>(state, 0.02f, &engine::Behaviour::onPhysicsStep);
}
BENCHMARK(BM_StepDispatchVsVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime();

class Filled : public engine::Behaviour {
  public:
    static void describe(engine::Describe<Filled>& d) {
        d.field("speed", &Filled::speed).field("name", &Filled::label).field("target", &Filled::target);
    }
    float speed = 0;
    std::string label;
    engine::Ref<engine::SceneObject> target;
};

engine::Registry& loadRegistry() {
    static engine::Registry r = [] {
        engine::Registry reg;
        reg.add<Filled>("Filled");
        reg.add<Empty>("Empty");
        return reg;
    }();
    return r;
}

// A generated scene of N objects with three components each, loaded from parsed JSON.
void BM_SceneLoad(benchmark::State& state) {
    engine::Json doc;
    doc["objects"] = engine::Json::array();
    for (int i = 0; i < state.range(0); ++i) {
        engine::Json o;
        o["name"] = "Object" + std::to_string(i);
        o["position"] = {i * 1.0, 0.0, 2.0};
        o["components"] =
            engine::Json::array({{{"type", "Filled"}, {"speed", 3.5}, {"name", "a"}, {"target", "Object0"}},
                                 {{"type", "Filled"}, {"speed", 1.0}, {"name", "b"}},
                                 {{"type", "Empty"}}});
        doc["objects"].push_back(std::move(o));
    }
    Sink sink;
    engine::ScopedLogSink scope(sink);
    for (auto _ : state) {
        engine::World world(loadRegistry(), {});
        if (!world.loadSceneFromJson(doc, "bench.json")) state.SkipWithError("scene did not load");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SceneLoad)->Arg(5000)->Unit(benchmark::kMillisecond);

// Heap bytes per object for 5,000 objects made in code: bare, and with the three components of the
// scene-load figure (two filled behaviours, one empty). Measured as the bytes in use before and
// after, so it counts the objects' own allocations and their lists.
void BM_MemoryPerObject(benchmark::State& state) {
    constexpr int kObjects = 5000;
    const bool withComponents = state.range(0) != 0;
    double perObject = 0;
    for (auto _ : state) {
        engine::World world(loadRegistry(), {});
        // Components live in their types' pools: the heap outside the pools' blocks, plus the
        // pooled slots taken.
        auto inUse = [] {
            return mallinfo2().uordblks - engine::SlotPool::blockBytes() + engine::SlotPool::bytesInUse();
        };
        const std::size_t before = inUse();
        for (int i = 0; i < kObjects; ++i) {
            engine::SceneObject* o = world.createObject("Object" + std::to_string(i));
            if (!withComponents) continue;
            o->addComponent<Filled>()->label = "a";
            o->addComponent<Filled>()->target = o;
            o->addComponent<Empty>();
        }
        perObject = static_cast<double>(inUse() - before) / kObjects;
    }
    state.counters["bytes_per_object"] = perObject;
}
BENCHMARK(BM_MemoryPerObject)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
