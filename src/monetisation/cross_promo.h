#pragma once
// The cross-promotion interstitial: downloads the publisher's game feed, picks one game in rotation,
// downloads its picture, and shows it full screen on request with a button to the game's page.
#include <string>
#include <vector>

#include "monetisation/promo_feed.h"
#include "platform/engine_fwd.h"
#include "platform/http.h"
#include "platform/xml.h"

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
    /// Follows the cross-promotion switch: switched off, the overlay hides; on again, it fetches.
    void onFrame() override;

    /// A feed was processed and the picked game's picture download is done: `showVeltoAds` shows it.
    bool isReady() const { return switchedOn && network && www && www->isDone(); }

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
    promo_feed::FetchBudget fetches;
    bool switchedOn = true;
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

/// Registers the overlay and its scene wiring.
void registerPromoTypes(engine::Registry& registry);
