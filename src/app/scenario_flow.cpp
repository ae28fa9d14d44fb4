// Scenario commands of the UI widgets and the simulated ad network: click, ads, expect text, expect ads.
#include <climits>
#include <functional>

#include "app/scenario.h"
#include "platform/ads.h"

namespace app {

namespace {

using Words = ScenarioArgs;
using Result = std::optional<ScenarioFailure>;

// Builds a failure with code 1, the code for an expectation that did not hold. Code 2 is kept for
// scripts that cannot be carried out, so the two must not be mixed.
ScenarioFailure failed(std::string message) {
    return ScenarioFailure{1, std::move(message)};
}

// Gives nullopt for an unknown word. The checks use that as their validity test and the runs
// dereference the result, so a kind added here is accepted by both at once; the usage and error
// texts list the kinds by hand.
std::optional<ads::AdKind> kindOf(const std::string& word) {
    if (word == "interstitial") return ads::AdKind::Interstitial;
    if (word == "rewarded") return ads::AdKind::Rewarded;
    if (word == "banner") return ads::AdKind::Banner;
    return std::nullopt;
}

// Tests each condition separately before the hit test, so that a failure names its real cause
// instead of reporting a missed tap. No window is needed: the button is clicked directly once the
// hit test agrees.
Result click(ScenarioContext& ctx, const Words& w) {
    auto t = ctx.resolve(w[0]);
    if (!t) return failed("expected a button at " + w[0] + ", got nothing selected");
    engine::SceneObject& o = *t->object;
    auto* button = o.getComponent<engine::Button>();
    if (!button) return failed("expected " + w[0] + " to have a Button, got none");
    if (!o.activeInHierarchy()) return failed("expected " + w[0] + " active to click, got inactive");
    // An active object can still have its Button component disabled or be hidden from view, so
    // this is separate from the hierarchy test above.
    if (!button->enabled() || !engine::isShown(o, button))
        return failed("expected " + w[0] + " shown to click, got hidden");
    if (!button->interactable) return failed("expected " + w[0] + " interactable, got not interactable");
    // The click lands where a player would tap: the centre of the button's rectangle.
    const engine::Vec2 at = engine::screenRect(o).center();
    engine::Button* hit = engine::hitTest(ctx.world(), at);
    // Another button lying over the centre also fails the command, and its path goes into the
    // message. A null hit means that no button was found at that point, reported as "nothing".
    if (hit != button)
        return failed("expected the tap at the centre of " + w[0] + " to hit it, got " +
                      (hit ? hit->object().path() : std::string("nothing")));
    button->click();
    return std::nullopt;
}

using Check = std::optional<std::string>;
using Ctx = ScenarioCheckContext;

// Judges the first word only. `click` and `expect text` share it, since the second word of `expect
// text` is free text that needs no check.
Check checkSelector(const Ctx& ctx, const Words& w) {
    return selectorFault(ctx.registry(), w[0]);
}

Check checkAdsInit(const Ctx&, const Words& w) {
    if (w[0] != "auto" && w[0] != "manual") return "ads init takes auto or manual";
    return std::nullopt;
}

// The caller passes the message because two commands share this range test. Passing it also
// guarantees that the `*w.number(0)` in their runs has a value to dereference.
Check checkAdsSeconds(const Ctx&, const Words& w, const char* message) {
    if (!w.within(0, 0, kMaxScenarioSeconds)) return message;
    return std::nullopt;
}

Check checkAdsFill(const Ctx&, const Words& w) {
    if (!kindOf(w[0]) || (w[1] != "on" && w[1] != "off"))
        return "ads fill takes interstitial|rewarded|banner on|off";
    return std::nullopt;
}

// The table admits 0 to 3 words, so this check has to refuse the counts in between: `ads close
// reward coins` has two words and is turned down, while `ads close reward coins 5` passes.
Check checkAdsClose(const Ctx&, const Words& w) {
    if (!w.empty() && (w.size() != 3 || w[0] != "reward" || !w.number(2)))
        return "ads close takes nothing or reward TYPE AMOUNT";
    return std::nullopt;
}

// Relies on checkAdsClose: three words can only be the reward form with a numeric amount, so the
// dereference holds. Without words the reward stays empty and the ad closes without earning
// anything.
Result closeAd(ScenarioContext& ctx, const Words& w) {
    std::optional<ads::Reward> reward;
    if (w.size() == 3) reward = ads::Reward{w[1], *w.number(2)};
    if (!ads::AdNetwork::of(ctx.world()).closeShowing(reward))
        return failed("expected a full-screen ad showing to close, got none");
    return std::nullopt;
}

// The simulated network's settings: each takes the network and the command's words.
ScenarioRun onNetwork(std::function<void(ads::AdNetwork&, const Words&)> apply) {
    // The setting is captured by value because the returned function outlives this call. The
    // network is looked up on each run, as the world is known only from the context. A setting
    // reports no failure of its own, so its words must be fully checked beforehand.
    return [apply](ScenarioContext& ctx, const Words& w) -> Result {
        apply(ads::AdNetwork::of(ctx.world()), w);
        return std::nullopt;
    };
}

Result expectText(ScenarioContext& ctx, const Words& w) {
    auto t = ctx.resolve(w[0]);
    if (!t) return failed("expected a text label at " + w[0] + ", got nothing selected");
    auto* label = t->object->getComponent<engine::TextLabel>();
    if (!label) return failed("expected " + w[0] + " to have a TextLabel, got none");
    // The comparison is exact, including case and spaces, and the message quotes both texts so
    // that a difference in spacing can be seen.
    if (label->text != w[1]) return failed("expected text \"" + w[1] + "\", got \"" + label->text + "\"");
    return std::nullopt;
}

// Accepts three forms under one command name. `banner shown 2` passes by the second test and
// `banner visible` by the first, but `rewarded visible` is refused, because visibility is asked of
// banners only. A negative count is refused too.
Check checkExpectAds(const Ctx&, const Words& w) {
    if (w.size() == 2 && w[0] == "banner" && (w[1] == "visible" || w[1] == "hidden")) return std::nullopt;
    if (w.size() == 3 && kindOf(w[0]) && w[1] == "shown" && w.whole(2, 0, INT_MAX)) return std::nullopt;
    if (w.size() == 3 && kindOf(w[0]) && w[1] == "unit") return std::nullopt;
    return "expect ads takes KIND shown N, banner visible|hidden, or KIND unit \"ID\"";
}

// Picks the form by the second word alone, trusting checkExpectAds to have matched the first word
// and the word count to it. A form added there needs a branch here, or it falls through to the
// unit comparison at the end.
Result expectAds(ScenarioContext& ctx, const Words& w) {
    ads::AdNetwork& n = ads::AdNetwork::of(ctx.world());
    if (w[1] == "visible" || w[1] == "hidden") {
        auto banner = n.newestBanner();
        // A banner that does not exist counts as not visible, so `expect ads banner hidden` also
        // holds before one was ever created.
        const bool visible = banner && banner->visible();
        if (visible != (w[1] == "visible"))
            return failed("expected the newest banner " + w[1] + ", got " + (visible ? "visible" : "hidden"));
        return std::nullopt;
    }
    const ads::AdKind kind = *kindOf(w[0]);
    if (w[1] == "shown") {
        const int got = n.shownCount(kind);
        // The count must match exactly: after three showings, `shown 2` fails.
        if (got != *w.whole(2, 0, INT_MAX))
            return failed("expected " + w[0] + " shown " + w[2] + ", got " + std::to_string(got));
        return std::nullopt;
    }
    const auto unit = n.newestUnit(kind);
    // Having no object of this kind is a failure in its own right, reported as "none" without
    // quotes to tell it from a real unit ID.
    if (!unit || *unit != w[2])
        return failed("expected the newest " + w[0] + " for unit \"" + w[2] + "\", got " +
                      (unit ? "\"" + *unit + "\"" : std::string("none")));
    return std::nullopt;
}

}  // namespace

// Appends one entry per command: name, fewest and most words, usages, check and run. Words are
// counted after the command name, so in `ads fill banner off` w[0] is "banner" and w[1] is "off".
// The checks establish what the runs dereference without testing, so each pair has to change
// together. The order of entries is also the order of rows in the written reference.
void addFlowCommands(std::vector<ScenarioCommand>& all) {
    all.push_back({"click",
                   1,
                   1,
                   {{"click SELECTOR",
                     "click a button as a player would: fails if it is not active or not interactable"}},
                   checkSelector,
                   click});
    all.push_back(
        {"ads init",
         1,
         1,
         {{"ads init auto|manual", "the simulated SDK initialises at once (default) or when told"}},
         checkAdsInit,
         onNetwork([](ads::AdNetwork& n, const Words& w) { n.setManualInitialization(w[0] == "manual"); })});
    // With no words there is nothing to check, hence the null check. The empty help text makes
    // this form share the table row of `ads init`, so the entry has to stay directly after it.
    all.push_back({"ads complete-init",
                   0,
                   0,
                   {{"ads complete-init", ""}},
                   nullptr,
                   onNetwork([](ads::AdNetwork& n, const Words&) { n.completeInitialization(); })});
    all.push_back(
        {"ads load-delay",
         1,
         1,
         {{"ads load-delay SECONDS", "how long each simulated load takes, in unscaled time (default 1)"}},
         [](const Ctx& c, const Words& w) {
             // The limit tested is kMaxScenarioSeconds while the message spells out a figure, so a
             // change of the constant has to be carried over to this text.
             return checkAdsSeconds(c, w, "ads load-delay takes SECONDS from 0 to 166666");
         },
         onNetwork([](ads::AdNetwork& n, const Words& w) { n.setLoadDelay(*w.number(0)); })});
    all.push_back(
        {"ads fill",
         2,
         2,
         {{"ads fill KIND on|off", "KIND = interstitial, rewarded, banner: loads succeed (default) or fail"}},
         checkAdsFill,
         onNetwork([](ads::AdNetwork& n, const Words& w) { n.setFill(*kindOf(w[0]), w[1] == "on"); })});
    all.push_back({"ads close",
                   0,
                   3,
                   {{"ads close [reward TYPE AMOUNT]",
                     "close the full-screen ad now showing, earning a reward first if given"}},
                   checkAdsClose,
                   closeAd});
    all.push_back(
        {"ads cap",
         1,
         1,
         {{"ads cap SECONDS",
           "the simulated network fills at most one full-screen ad per SECONDS (0: no cap, the "
           "headless default)"}},
         [](const Ctx& c, const Words& w) { return checkAdsSeconds(c, w, "ads cap takes SECONDS"); },
         onNetwork([](ads::AdNetwork& n, const Words& w) { n.setFrequencyCap(*w.number(0)); })});
    all.push_back({"expect text",
                   2,
                   2,
                   {{"expect text SELECTOR \"TEXT\"", "the text label's text is TEXT"}},
                   checkSelector,
                   expectText});
    // Two to three words are allowed because the banner form is one word shorter than the others;
    // checkExpectAds ties each form to its own count.
    all.push_back({"expect ads",
                   2,
                   3,
                   {{"expect ads KIND shown N", "the simulated SDK has shown KIND N times since start"},
                    {"expect ads banner visible|hidden",
                     "the newest banner view is loaded and not hidden / hidden, not loaded or absent"},
                    {"expect ads KIND unit \"ID\"", "the newest KIND object was created for ad unit ID"}},
                   checkExpectAds,
                   expectAds});
}

}  // namespace app
