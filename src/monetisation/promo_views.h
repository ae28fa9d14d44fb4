#pragma once
// The small cross-promotion views: a banner (picture and a line of text) and an icon (picture and the
// game's name). Each reads the cross-promotion feed with the overlay's rules, keeps its own rotation,
// and shows itself as soon as its picture has arrived.
#include <string>
#include <vector>

#include "monetisation/promo_feed.h"
#include "platform/engine_fwd.h"
#include "platform/http.h"

/// What the banner and the icon share; `Self` gives the class its own rotation and log texts.
template <class Self>
class PromoView : public engine::Behaviour {
  public:
    /// The label that shows the title: registered as `bannerText` or `gameName`.
    engine::Ref<engine::TextLabel> label;
    std::string crossPromoXMLUrlIOS = std::string(promo_feed::kDefaultHost) + promo_feed::kApplePath;
    std::string crossPromoXMLUrlWeb = std::string(promo_feed::kDefaultHost) + promo_feed::kGooglePath;
    std::string crossPromoXMLUrlAndroid = std::string(promo_feed::kDefaultHost) + promo_feed::kGooglePath;
    engine::Ref<engine::RawImage> promoImage;
    /// Rotation position shared by every view of this class.
    static inline engine::WorldStatic<double> pickGame{0.0};

    void onFirstFrame() override;
    /// Follows the cross-promotion switch: switched off, the view hides; on again, it fetches.
    void onFrame() override;
    void goPromoGame();

  protected:
    static void describeView(engine::Describe<Self>& d, const char* labelName);

  private:
    friend struct PromoViewTestAccess;
    engine::Routine fetchFeed();
    engine::Routine setThumb();
    bool ProcessGamesCount(const std::vector<xml::Node>& nodes);
    bool ProcessGames(const std::vector<xml::Node>& nodes);
    void startFetch();

    std::string promoText;
    std::string thumbURL;
    std::string link;
    int countAds = 3;
    /// Self-matches in a row; bounds the new fetches they start.
    int selfMatches = 0;
    promo_feed::FetchBudget fetches;
    bool switchedOn = true;
};

class PromoBanner : public PromoView<PromoBanner> {
  public:
    static constexpr const char* kDownloadError = "Velto icon ERROR: ";
    static constexpr const char* kSelfMatch = "velto icon name matched";
    static void describe(engine::Describe<PromoBanner>& d);
};

class PromoIcon : public PromoView<PromoIcon> {
  public:
    static constexpr const char* kDownloadError = "ICON ERROR: ";
    static constexpr const char* kSelfMatch = "ICON name matched";
    static void describe(engine::Describe<PromoIcon>& d);
};

/// Registers PromoBanner and PromoIcon.
void registerPromoViewTypes(engine::Registry& registry);
