/*
 * Holds the feed rules shared by the overlay and the small views: which URL to fetch, how often,
 * and how XML nodes become one chosen game. After a download, readCount, advance and select run in
 * that order, since the count bounds the rotation and the rotation gives select its id. Callers
 * own the count and the position.
 */
#include "monetisation/promo_feed.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/http.h"

namespace promo_feed {

// Returns a reference to one of its arguments, so the chosen string must outlive the result.
const std::string& urlFor(engine::RuntimePlatform platform, const std::string& android,
                          const std::string& ios, const std::string& web) {
    if (platform == engine::RuntimePlatform::Android) return android;
    if (platform == engine::RuntimePlatform::IPhonePlayer) return ios;
    return web;
}

std::string feedUrl(const engine::Application& app, const std::string& configured) {
    const std::string* base = app.setting(kFeedSetting);
    const std::string host = kDefaultHost;
    // Only URLs on the default host are redirected; a scene's own host stays. The path keeps its
    // leading slash, so base B gives B/Int_Feat_Google.xml.
    if (!base || !configured.starts_with(host)) return configured;
    return *base + configured.substr(host.size());
}

bool enabled(engine::World& world) {
    const std::string* run = world.app().setting(kEnabledSetting);
    // Only the exact text "off" disables the run; any other value counts like a missing setting.
    return world.settings().crossPromotion() && (!run || *run != "off");
}

std::string baseRefusal(const std::string& base) {
    return http::refusal(base + kGooglePath, http::Source::Bundled);
}

std::shared_ptr<http::Download> getFeed(engine::World& world, const std::string& url) {
    return http::HttpModule::of(world).get(url, http::Source::Bundled, {.thisScene = true, .cached = true});
}

std::shared_ptr<http::Download> getPicture(engine::World& world, const std::string& url) {
    return http::HttpModule::of(world).get(url, http::Source::Web, {.thisScene = true, .cached = true});
}

// Keeps a sliding window with the oldest start in front. After ten starts at seconds 0 to 9, a
// call at 59 is refused and one at 60 passes, because the start at 0 has left.
bool FetchBudget::take(double now) {
    while (!starts_.empty() && now - starts_.front() >= 60.0) starts_.pop_front();
    if (static_cast<int>(starts_.size()) >= kFetchesPerMinute) {
        if (!warned_)
            feedFault("fetched " + std::to_string(kFetchesPerMinute) +
                      " times in a minute; no more fetches for now");
        warned_ = true;
        return false;
    }
    warned_ = false;
    starts_.push_back(now);
    return true;
}

bool isSelf(const std::string& link, const std::string& appId) {
    // find() reports an empty text at position 0, so without the first test an empty identifier
    // would match every link.
    return !appId.empty() && link.find(appId) != std::string::npos;
}

void feedFault(const std::string& what) {
    engine::Log::warning("promo: feed " + what);
}

bool readCount(const std::vector<xml::Node>& nodes, int& countAds) {
    for (const xml::Node& node : nodes) {
        const auto id = node.attribute("id");
        const auto count = id ? xml::parseInt16(*id) : std::nullopt;
        if (!count) {
            feedFault("count has no 16-bit id");
            return false;
        }
        // Takes effect at once: a faulty node after this one returns false but keeps the new
        // count. With no nodes, the caller's count stands.
        countAds = *count;
    }
    return true;
}

// With a count of 3 the position runs 1, 2, 3, 1. A count of 0, or one that shrank below the
// position, gives 1.
void advance(double& pickGame, int countAds) {
    if (pickGame < countAds)
        pickGame += 1;
    else
        pickGame = 1;
}

std::string trimmed(const std::string& text) {
    constexpr const char* kSpace = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

GameRead readGame(const xml::Node& node, double pick, FeedGame& game) {
    const auto idText = node.attribute("id");
    const auto id = idText ? xml::parseInt16(*idText) : std::nullopt;
    if (!id) {
        feedFault("game has no 16-bit id");
        return GameRead::Faulty;
    }
    // Other ids leave before their texts are looked at, so only the picked game must be complete,
    // while a bad id faults any node.
    if (*id != pick) return GameRead::Other;
    const auto title = node.child("promoText");
    const auto thumb = node.child("thumbURL");
    const auto gameLink = node.child("Link");
    if (!title || !thumb || !gameLink) {
        feedFault("game " + std::to_string(*id) + " lacks promoText, thumbURL or Link");
        return GameRead::Faulty;
    }
    game = {title->innerText(), trimmed(thumb->innerText()), trimmed(gameLink->innerText())};
    return GameRead::Picked;
}

Selection select(const std::vector<xml::Node>& nodes, double pick, const std::string& appId) {
    Selection found;
    for (const xml::Node& node : nodes) {
        FeedGame game;
        const GameRead read = readGame(node, pick, game);
        if (read == GameRead::Faulty) {
            found.outcome = Selection::Outcome::Faulty;
            return found;
        }
        if (read == GameRead::Other) continue;
        // Must be worked out before game is moved from.
        const bool self = isSelf(game.link, appId);
        found.game = std::move(game);
        found.outcome = self ? Selection::Outcome::SelfMatch : Selection::Outcome::Picked;
        if (self) return found;
    }
    return found;
}

}  // namespace promo_feed
