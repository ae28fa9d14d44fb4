// Scenario commands of the UI widgets and the simulated ad network: click, ads, expect text, expect ads.
#include <climits>

#include "app/scenario.h"
#include "platform/ads.h"

namespace app {

namespace {

using Words = ScenarioArgs;
using Result = std::optional<ScenarioFailure>;

ScenarioFailure failed(std::string message) {
    return ScenarioFailure{1, std::move(message)};
}

std::optional<ads::AdKind> kindOf(const std::string& word) {
    if (word == "interstitial") return ads::AdKind::Interstitial;
    if (word == "rewarded") return ads::AdKind::Rewarded;
    if (word == "banner") return ads::AdKind::Banner;
    return std::nullopt;
}

Result click(ScenarioContext& ctx, const Words& w) {
    auto t = ctx.resolve(w[0]);
    if (!t) return failed("expected a button at " + w[0] + ", got nothing selected");
    engine::SceneObject& o = *t->object;
    auto* button = o.getComponent<engine::Button>();
    if (!button) return failed("expected " + w[0] + " to have a Button, got none");
    if (!o.activeInHierarchy()) return failed("expected " + w[0] + " active to click, got inactive");
    if (!button->enabled() || !engine::isShown(o, button))
        return failed("expected " + w[0] + " shown to click, got hidden");
    if (!button->interactable) return failed("expected " + w[0] + " interactable, got not interactable");
    // The click lands where a player would tap: the centre of the button's rectangle.
    const engine::Vec2 at = engine::screenRect(o).center();
    engine::Button* hit = engine::hitTest(ctx.world(), at);
    if (hit != button)
        return failed("expected the tap at the centre of " + w[0] + " to hit it, got " +
                      (hit ? hit->object().path() : std::string("nothing")));
    button->click();
    return std::nullopt;
}

std::optional<std::string> checkAds(const Words& w) {
    const std::string& sub = w[0];
    if (sub == "init") {
        if (w.size() != 2 || (w[1] != "auto" && w[1] != "manual")) return "ads init takes auto or manual";
    } else if (sub == "complete-init") {
        if (w.size() != 1) return "ads complete-init takes no words";
    } else if (sub == "load-delay") {
        if (w.size() != 2 || !w.within(1, 0, kMaxScenarioSeconds))
            return "ads load-delay takes SECONDS from 0 to 166666";
    } else if (sub == "cap") {
        if (w.size() != 2 || !w.within(1, 0, kMaxScenarioSeconds)) return "ads cap takes SECONDS";
    } else if (sub == "fill") {
        if (w.size() != 3 || !kindOf(w[1]) || (w[2] != "on" && w[2] != "off"))
            return "ads fill takes interstitial|rewarded|banner on|off";
    } else if (sub == "close") {
        if (w.size() != 1 && (w.size() != 4 || w[1] != "reward" || !w.number(3)))
            return "ads close takes nothing or reward TYPE AMOUNT";
    } else {
        return "unknown ads command '" + sub + "'";
    }
    return std::nullopt;
}

Result runAds(ScenarioContext& ctx, const Words& w) {
    ads::AdNetwork& n = ads::AdNetwork::of(ctx.world());
    const std::string& sub = w[0];
    if (sub == "init") n.setManualInitialization(w[1] == "manual");
    if (sub == "complete-init") n.completeInitialization();
    if (sub == "load-delay") n.setLoadDelay(*w.number(1));
    if (sub == "fill") n.setFill(*kindOf(w[1]), w[2] == "on");
    if (sub == "cap") n.setFrequencyCap(*w.number(1));
    if (sub == "close") {
        std::optional<ads::Reward> reward;
        if (w.size() == 4) reward = ads::Reward{w[2], *w.number(3)};
        if (!n.closeShowing(reward)) return failed("expected a full-screen ad showing to close, got none");
    }
    return std::nullopt;
}

Result expectText(ScenarioContext& ctx, const Words& w) {
    auto t = ctx.resolve(w[0]);
    if (!t) return failed("expected a text label at " + w[0] + ", got nothing selected");
    auto* label = t->object->getComponent<engine::TextLabel>();
    if (!label) return failed("expected " + w[0] + " to have a TextLabel, got none");
    if (label->text != w[1]) return failed("expected text \"" + w[1] + "\", got \"" + label->text + "\"");
    return std::nullopt;
}

std::optional<std::string> checkExpectAds(const Words& w) {
    if (w.size() == 2 && w[0] == "banner" && (w[1] == "visible" || w[1] == "hidden")) return std::nullopt;
    if (w.size() == 3 && kindOf(w[0]) && w[1] == "shown" && w.whole(2, 0, INT_MAX)) return std::nullopt;
    if (w.size() == 3 && kindOf(w[0]) && w[1] == "unit") return std::nullopt;
    return "expect ads takes KIND shown N, banner visible|hidden, or KIND unit \"ID\"";
}

Result expectAds(ScenarioContext& ctx, const Words& w) {
    ads::AdNetwork& n = ads::AdNetwork::of(ctx.world());
    if (w[1] == "visible" || w[1] == "hidden") {
        auto banner = n.newestBanner();
        const bool visible = banner && banner->visible();
        if (visible != (w[1] == "visible"))
            return failed("expected the newest banner " + w[1] + ", got " + (visible ? "visible" : "hidden"));
        return std::nullopt;
    }
    const ads::AdKind kind = *kindOf(w[0]);
    if (w[1] == "shown") {
        const int got = n.shownCount(kind);
        if (got != *w.whole(2, 0, INT_MAX))
            return failed("expected " + w[0] + " shown " + w[2] + ", got " + std::to_string(got));
        return std::nullopt;
    }
    const auto unit = n.newestUnit(kind);
    if (!unit || *unit != w[2])
        return failed("expected the newest " + w[0] + " for unit \"" + w[2] + "\", got " +
                      (unit ? "\"" + *unit + "\"" : std::string("none")));
    return std::nullopt;
}

}  // namespace

void addFlowCommands(std::vector<ScenarioCommand>& all) {
    all.push_back({"click", 1, 1, nullptr, click});
    all.push_back({"ads", 1, 4, checkAds, runAds});
    all.push_back({"expect text", 2, 2, nullptr, expectText});
    all.push_back({"expect ads", 2, 3, checkExpectAds, expectAds});
}

}  // namespace app
