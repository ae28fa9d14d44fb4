// Scenario commands of the player's settings: writing a value as the settings screen would, and
// expectations on the settings file as it lies on disk.
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/scenario.h"

namespace app {

namespace {

using Args = ScenarioArgs;
using Result = std::optional<ScenarioFailure>;
using Check = std::optional<std::string>;
using Ctx = ScenarioCheckContext;

ScenarioFailure failed(std::string message) {
    return ScenarioFailure{1, std::move(message)};
}

Check knownKey(const std::string& key) {
    for (std::string_view k : engine::Settings::keys())
        if (k == key) return std::nullopt;
    std::string all;
    for (std::string_view k : engine::Settings::keys()) all += (all.empty() ? "" : ", ") + std::string(k);
    return "no setting named '" + key + "' (the settings are " + all + ")";
}

Check checkValue(const Args& a, bool noneAllowed) {
    if (auto bad = knownKey(a[0])) return bad;
    if (noneAllowed && a[1] == "none") return std::nullopt;
    if (!a.whole(1, INT_MIN, INT_MAX))
        return "expected a whole number from -2147483648 to 2147483647, got " + a[1];
    return std::nullopt;
}

Result setValue(ScenarioContext& ctx, const Args& a) {
    ctx.world().settings().set(a[0], static_cast<int>(*a.whole(1, INT_MIN, INT_MAX)));
    return std::nullopt;
}

// The file as the game wrote it: a change is written at the end of its frame, so one still waiting is
// written first, as any reader of the file would see it.
Result expectStored(ScenarioContext& ctx, const Args& a) {
    engine::KeyValueStore& store = ctx.world().settings().store();
    store.flushIfRequested();
    if (store.path().empty()) return failed("expected a settings file, got settings kept in memory");
    std::ifstream in(store.path());
    // No file yet: nothing was ever stored.
    const nlohmann::json file = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json::object();
    const bool has = file.is_object() && file.contains(a[0]) && file[a[0]].is_number_integer();
    const std::string got = has                ? std::to_string(file[a[0]].get<long long>())
                            : file.is_object() ? "none"
                                               : "no readable file at " + store.path();
    const std::string want = a[1] == "none" ? "none" : std::to_string(*a.whole(1, INT_MIN, INT_MAX));
    if (got != want) return failed("expected settings " + a[0] + " " + want + ", got " + got);
    return std::nullopt;
}

}  // namespace

void addSettingsCommands(std::vector<ScenarioCommand>& all) {
    all.push_back(
        {"settings",
         2,
         2,
         {{"settings KEY INT",
           "change one of the player's settings (musicVolume, effectsVolume, fullscreen, windowWidth, "
           "windowHeight, vsync, quality, minimap, crossPromotion) as the settings screen would; the "
           "window follows at the next frame"}},
         [](const Ctx&, const Args& a) { return checkValue(a, false); },
         setValue});
    all.push_back({"expect settings",
                   2,
                   2,
                   {{"expect settings KEY INT|none",
                     "the settings file on disk holds INT under KEY / has no KEY (a change still waiting for "
                     "the end of its frame is written first)"}},
                   [](const Ctx&, const Args& a) { return checkValue(a, true); },
                   expectStored});
}

}  // namespace app
