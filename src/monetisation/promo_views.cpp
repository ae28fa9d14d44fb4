/*
 * Runs the banner and the icon through one template: fetch the feed, advance the rotation,
 * download the picked game's picture, then appear. Visibility is the CanvasGroup's alpha: a
 * starting fetch sets it to 0, and setThumb sets it to 1 once the picture is there, so no separate
 * call to show is needed. Opening the game's page also asks for the next fetch.
 */
#include "monetisation/promo_views.h"

#include <algorithm>

#include "platform/describe.h"
using promo_feed::feedFault;

template <class Self>
void PromoView<Self>::onFirstFrame() {
    switchedOn = promo_feed::enabled(world());
    startFetch();
}

template <class Self>
void PromoView<Self>::onFrame() {
    const bool on = promo_feed::enabled(world());
    if (on == switchedOn) return;
    switchedOn = on;
    // Serves both directions: startFetch hides the view when off and fetches when on.
    startFetch();
}

template <class Self>
void PromoView<Self>::startFetch() {
    if (!switchedOn) {
        if (auto* group = this->template getComponent<engine::CanvasGroup>()) group->alpha = 0;
        return;
    }
    // A refused fetch returns before fetchFeed hides the view, so the game on screen stays.
    if (!fetches.take(world().time().unscaledNow())) return;
    startRoutine(fetchFeed(), "fetchFeed");
}

template <class Self>
engine::Routine PromoView<Self>::fetchFeed() {
    if (auto* group = this->template getComponent<engine::CanvasGroup>()) group->alpha = 0;
    const std::string url = promo_feed::feedUrl(
        world().app(), promo_feed::urlFor(world().app().platform(), crossPromoXMLUrlAndroid,
                                          crossPromoXMLUrlIOS, crossPromoXMLUrlWeb));
    http::DownloadRef feed = promo_feed::getFeed(world(), url);
    co_await http::done(feed);
    if (!feed->error().empty()) {
        engine::Log::info(Self::kDownloadError + feed->error());
        co_return;
    }
    std::string error;
    auto doc = xml::Document::parse(feed->text(), &error);
    if (!doc) {
        feedFault("is not well-formed XML: " + error);
        co_return;
    }
    if (!ProcessGamesCount(doc->select("games/count"))) co_return;
    // The result is not needed: setThumb shows the view itself, even when a faulty node follows
    // the picked entry.
    ProcessGames(doc->select("games/game"));
}

template <class Self>
bool PromoView<Self>::ProcessGamesCount(const std::vector<xml::Node>& nodes) {
    return promo_feed::readCount(nodes, countAds);
}

template <class Self>
bool PromoView<Self>::ProcessGames(const std::vector<xml::Node>& nodes) {
    // The position belongs to the class, so two banners fetching in turn take successive ids, such
    // as 1 and 2, while icons count separately.
    promo_feed::advance(pickGame, countAds);
    using Outcome = promo_feed::Selection::Outcome;
    const promo_feed::Selection picked = promo_feed::select(nodes, pickGame, world().app().identifier());
    if (picked.game) {
        promoText = picked.game->promoText;
        thumbURL = picked.game->thumbURL;
        link = picked.game->link;
    }
    if (picked.outcome == Outcome::SelfMatch) {
        engine::Log::info(Self::kSelfMatch);
        // max() matters for a count of 0 or less: the first self-match still gets a new fetch, and
        // the second in a row stops.
        if (++selfMatches > std::max(countAds, 1)) {
            feedFault("promotes only this game; fetching stops");
            return true;
        }
        startFetch();
        return true;
    }
    if (picked.game) {
        selfMatches = 0;
        engine::Log::info("starting thumb setting : " + thumbURL);
        startRoutine(setThumb(), "setThumb");
    }
    return picked.outcome != Outcome::Faulty;
}

template <class Self>
engine::Routine PromoView<Self>::setThumb() {
    http::DownloadRef download = promo_feed::getPicture(world(), thumbURL);
    co_await http::done(download);
    // The switch can go off during the wait, when onFrame has already hidden the view. Without the
    // second test the late picture would bring it back.
    if (download->progress() != 1.0f || !switchedOn) co_return;
    if (promoImage) promoImage->runtimeTexture = download->image();
    if (label) label->text = promoText;
    // Comes last, so the view appears with its new picture and title in place.
    if (auto* group = this->template getComponent<engine::CanvasGroup>()) group->alpha = 1;
}

template <class Self>
void PromoView<Self>::goPromoGame() {
    // Opened first, because the fetch below can replace link.
    world().app().openURL(link);
    selfMatches = 0;
    startFetch();
}

template <class Self>
void PromoView<Self>::describeView(engine::Describe<Self>& d, const char* labelName) {
    d.field("promoText", &PromoView::promoText)
        .field("thumbURL", &PromoView::thumbURL)
        .field("link", &PromoView::link)
        .field(labelName, &PromoView::label)
        .field("crossPromoXMLUrlIOS", &PromoView::crossPromoXMLUrlIOS)
        .field("crossPromoXMLUrlWeb", &PromoView::crossPromoXMLUrlWeb)
        .field("crossPromoXMLUrlAndroid", &PromoView::crossPromoXMLUrlAndroid)
        .field("promoImage", &PromoView::promoImage)
        .field("countAds", &PromoView::countAds)
        .field("pickGame", &PromoView::pickGame)
        .field("selfMatches", &PromoView::selfMatches);
    d.handler("goPromoGame", &PromoView::goPromoGame)
        .routine("setThumb", &PromoView::setThumb)
        .routine("fetchFeed", &PromoView::fetchFeed);
}

// The template's member definitions are in this .cpp, so each view class needs its instantiation
// here; without it, other sources using the class fail to link.
template class PromoView<PromoBanner>;
template class PromoView<PromoIcon>;

void PromoBanner::describe(engine::Describe<PromoBanner>& d) {
    describeView(d, "bannerText");
}

void PromoIcon::describe(engine::Describe<PromoIcon>& d) {
    describeView(d, "gameName");
}

void registerPromoViewTypes(engine::Registry& registry) {
    registry.add<PromoBanner>("PromoBanner");
    registry.add<PromoIcon>("PromoIcon");
}
