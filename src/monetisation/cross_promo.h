#pragma once
// The cross-promotion interstitial: downloads the publisher's game feed, picks one game in rotation,
// downloads its picture, and shows it full screen on request with a button to the game's page.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/http.h"
#include "platform/xml.h"

/// Where the feed lives unless a scene says otherwise; the publisher's host is set per scene.
namespace promo_feed {
inline const char* const kDefaultHost = "http://feed.mission120.game";
inline const char* const kGooglePath = "/Int_Feat_Google.xml";
inline const char* const kApplePath = "/Int_Feat_Apple.xml";

/// The feed URL for the running platform.
const std::string& urlFor(engine::RuntimePlatform platform, const std::string& android,
                          const std::string& ios, const std::string& web);
/// The application setting (`--promo-feed BASE`) that serves the default feeds from another base URL.
inline const char* const kFeedSetting = "promo-feed";
/// The URL to fetch for a configured feed URL: the setting's base in place of the default host.
std::string feedUrl(const engine::Application& app, const std::string& configured);
/// Whether `link` promotes the running application itself (an empty identifier matches nothing).
bool isSelf(const std::string& link, const std::string& appId);
/// Logs a fault of the feed ("promo: feed ...").
void feedFault(const std::string& what);
/// Takes the last count node's id into `countAds`; false, logged, on a node without a 16-bit id.
bool readCount(const std::vector<xml::Node>& nodes, int& countAds);

/// The texts of one promoted game.
struct FeedGame {
    std::string promoText, thumbURL, link;
};
/// `text` without the white space around it: a pretty-printed feed puts line breaks around its URLs.
std::string trimmed(const std::string& text);
enum class GameRead { Picked, Other, Faulty };
/// Reads a game node into `game` (its URLs trimmed) when its id is `pick`; a faulty node is logged.
GameRead readGame(const xml::Node& node, double pick, FeedGame& game);
}  // namespace promo_feed

class CrossPromo : public engine::Behaviour {
  public:
    std::string crossPromoXMLUrlIOS = std::string(promo_feed::kDefaultHost) + promo_feed::kApplePath;
    std::string crossPromoXMLUrlWeb = std::string(promo_feed::kDefaultHost) + promo_feed::kGooglePath;
    std::string crossPromoXMLUrlAndroid = std::string(promo_feed::kDefaultHost) + promo_feed::kGooglePath;
    engine::Ref<engine::TextLabel> txtTitle;
    engine::Ref<engine::RawImage> imgPromo512;
    /// Rotation position shared by every overlay of the process.
    static engine::WorldStatic<double> pickGame;

    void onFirstFrame() override;

    /// A feed was processed and the picked game's picture download is done: `showVeltoAds` shows it.
    bool isReady() const { return network && www && www->isDone(); }

    void requestVeltoAds();
    void showVeltoAds();
    void goPromoGame();
    void closePromoGame();

    static void describe(engine::Describe<CrossPromo>& d);

  private:
    friend struct CrossPromoTestAccess;
    engine::Routine fetchFeed();
    engine::Routine setThumb();
    /// False when a node is faulty: processing of that feed ends there.
    bool ProcessGamesCount(const std::vector<xml::Node>& nodes);
    bool ProcessGames(const std::vector<xml::Node>& nodes);
    void startFetch();
    void hide();

    std::string promoText;
    std::string thumbURL;
    std::string link;
    http::DownloadRef www;
    engine::Ref<engine::Canvas> thisCanv;
    bool network = false;
    int countAds = 3;
    /// Self-matches in a row; bounds the new fetches they start.
    int selfMatches = 0;
};

/// Scene wiring: shows the overlay once, as soon as it is ready, when the scene was reached from
/// `fromScene` (the main menu reached from a level).
class CrossPromoOnReturn : public engine::Behaviour {
  public:
    engine::Ref<CrossPromo> crossPromo;
    std::string fromScene = "GamePlay";

    void onFirstFrame() override;
    void onFrame() override;

    static void describe(engine::Describe<CrossPromoOnReturn>& d);

  private:
    bool waiting = false;
};

/// Registers the cross-promotion views (the overlay, the banner and the icon).
void registerPromoTypes(engine::Registry& registry);
