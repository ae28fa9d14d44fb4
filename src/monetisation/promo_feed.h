#pragma once
// The cross-promotion feed as the overlay, the banner and the icon read it: where it lives, how its
// count and games are read, and which game a turn of the rotation selects.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine_fwd.h"
#include "platform/xml.h"

namespace http {
class Download;
}

namespace promo_feed {

/// Where the feed lives unless a scene says otherwise; the publisher's host is set per scene.
inline const char* const kDefaultHost = "https://feed.mission120.game";
inline const char* const kGooglePath = "/Int_Feat_Google.xml";
inline const char* const kApplePath = "/Int_Feat_Apple.xml";

/// The feed URL for the running platform.
const std::string& urlFor(engine::RuntimePlatform platform, const std::string& android,
                          const std::string& ios, const std::string& web);
/// The application setting (`--promo-feed BASE`) that serves the default feeds from another base URL.
inline const char* const kFeedSetting = "promo-feed";
/// The URL to fetch for a configured feed URL: the setting's base in place of the default host.
std::string feedUrl(const engine::Application& app, const std::string& configured);
/// Why the feeds cannot be fetched from `base` (what the HTTP client would refuse), or empty: the
/// command line and scenarios check a base when they are given it.
std::string baseRefusal(const std::string& base);
/// The application setting that turns the cross-promotion off for one run (`--cross-promotion off`).
inline const char* const kEnabledSetting = "cross-promotion";
/// Whether the views may fetch and show: the settings screen's switch (Settings::crossPromotion) is
/// on and the run has not turned it off. Off, every view stays hidden and fetches nothing.
bool enabled(engine::World& world);

/// Starts the GET of a feed. In one scene every view's fetch of a URL shares one request, and a
/// feed fetched before is asked for only as "has it changed?" (the download cache), so each visit of
/// the menu costs the host one small request per feed, however many views and fetches it holds.
std::shared_ptr<http::Download> getFeed(engine::World& world, const std::string& url);
/// The same for a game's picture; a web URL only, so a feed cannot make the game read local files.
std::shared_ptr<http::Download> getPicture(engine::World& world, const std::string& url);

/// Bounds the fetches one view starts: at most kFetchesPerMinute in any minute of real time (a feed
/// that lists only this game would otherwise fetch again every frame). A refused fetch is dropped,
/// with one warning for each run of refusals.
class FetchBudget {
  public:
    static constexpr int kFetchesPerMinute = 10;
    /// True when a fetch may start at `now` (unscaled seconds), which it then counts.
    bool take(double now);

  private:
    std::deque<double> starts_;
    bool warned_ = false;
};

/// Whether `link` promotes the running application itself (an empty identifier matches nothing).
bool isSelf(const std::string& link, const std::string& appId);
/// Logs a fault of the feed ("promo: feed ...").
void feedFault(const std::string& what);
/// Takes the last count node's id into `countAds`; false, logged, on a node without a 16-bit id.
bool readCount(const std::vector<xml::Node>& nodes, int& countAds);
/// One turn of the rotation: the next id up to the count, then 1 again.
void advance(double& pickGame, int countAds);

/// The texts of one promoted game.
struct FeedGame {
    std::string promoText, thumbURL, link;
};
/// `text` without the white space around it: a pretty-printed feed puts line breaks around its URLs.
std::string trimmed(const std::string& text);
enum class GameRead { Picked, Other, Faulty };
/// Reads a game node into `game` (its URLs trimmed) when its id is `pick`; a faulty node is logged.
GameRead readGame(const xml::Node& node, double pick, FeedGame& game);

/// What a turn of the rotation found among the game nodes.
struct Selection {
    enum class Outcome { Nothing, Picked, SelfMatch, Faulty };
    Outcome outcome = Outcome::Nothing;
    /// The game taken last: the self-match, or the last entry of the picked id before the end or a
    /// faulty node (every entry of the id is taken in document order, so the last one wins).
    std::optional<FeedGame> game;
};
/// Goes through the game nodes in document order, taking every entry whose id is `pick`, up to a
/// self-match (a link holding `appId`) or a faulty node.
Selection select(const std::vector<xml::Node>& nodes, double pick, const std::string& appId);

}  // namespace promo_feed
