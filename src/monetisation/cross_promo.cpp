/*
 * Takes the full-screen promotion from feed to picture to display. A fetch hides the overlay,
 * reads the feed, moves the rotation one turn and starts the picture download; nothing appears
 * until showVeltoAds is called. The hand-over runs through network, set once a feed has been
 * processed, and www, the picture download that showVeltoAds and isReady check. CrossPromoOnReturn
 * polls isReady and shows the overlay once after a return from a given scene.
 */
#include "monetisation/cross_promo.h"

#include <algorithm>

#include "platform/describe.h"

// Starts below the first id, so the first advance() turns 0 into 1.
engine::WorldStatic<double> CrossPromo::pickGame{0.0};

using promo_feed::feedFault;

void CrossPromo::onFirstFrame() {
    switchedOn = promo_feed::enabled(world());
    startFetch();
}

void CrossPromo::onFrame() {
    const bool on = promo_feed::enabled(world());
    // Without this early return, each frame would spend a fetch of the budget.
    if (on == switchedOn) return;
    switchedOn = on;
    startFetch();
}

void CrossPromo::startFetch() {
    if (!switchedOn) {
        hide();
        return;
    }
    // A refused fetch is not queued. www stays as it was, so a picture already downloaded can
    // still be shown.
    if (!fetches.take(world().time().unscaledNow())) return;
    startRoutine(fetchFeed(), "fetchFeed");
}

void CrossPromo::hide() {
    if (thisCanv) thisCanv->setEnabled(false);
    if (auto* group = getComponent<engine::CanvasGroup>()) group->alpha = 0;
}

engine::Routine CrossPromo::fetchFeed() {
    engine::SceneObject* parent = object().parent();
    thisCanv = parent ? parent->getComponent<engine::Canvas>() : nullptr;
    if (!txtTitle)
        if (engine::SceneObject* o = world().find("_t8t_title"))
            txtTitle = o->getComponent<engine::TextLabel>();
    if (!imgPromo512)
        if (engine::SceneObject* o = world().find("_promo512"))
            imgPromo512 = o->getComponent<engine::RawImage>();
    // Lifts the canvas above those it meets: from order 0, a canvas at 5 raises it to 6, and one
    // at 2 then changes nothing.
    if (thisCanv)
        for (engine::Canvas* canvas : world().findObjectsOfType<engine::Canvas>())
            if (thisCanv->sortingOrder <= canvas->sortingOrder)
                thisCanv->sortingOrder = canvas->sortingOrder + 1;
    // Comes after the lookup because hide() reaches the canvas only through thisCanv.
    hide();
    const std::string url = promo_feed::feedUrl(
        world().app(), promo_feed::urlFor(world().app().platform(), crossPromoXMLUrlAndroid,
                                          crossPromoXMLUrlIOS, crossPromoXMLUrlWeb));
    http::DownloadRef feed = promo_feed::getFeed(world(), url);
    co_await http::done(feed);
    // A failed download or malformed XML returns before ProcessGames, so the rotation keeps its
    // place and network and www keep their values.
    if (!feed->error().empty()) {
        engine::Log::info("Velto Interstitial ERROR: " + feed->error());
        co_return;
    }
    std::string error;
    auto doc = xml::Document::parse(feed->text(), &error);
    if (!doc) {
        feedFault("is not well-formed XML: " + error);
        co_return;
    }
    if (!ProcessGamesCount(doc->select("games/count"))) co_return;
    if (!ProcessGames(doc->select("games/game"))) co_return;
    network = true;
}

bool CrossPromo::ProcessGamesCount(const std::vector<xml::Node>& nodes) {
    return promo_feed::readCount(nodes, countAds);
}

bool CrossPromo::ProcessGames(const std::vector<xml::Node>& nodes) {
    promo_feed::advance(pickGame, countAds);
    using Outcome = promo_feed::Selection::Outcome;
    const promo_feed::Selection picked = promo_feed::select(nodes, pickGame, world().app().identifier());
    if (picked.game) {
        promoText = picked.game->promoText;
        thumbURL = picked.game->thumbURL;
        link = picked.game->link;
    }
    if (picked.outcome == Outcome::SelfMatch) {
        engine::Log::info("name matched intersitial");
        // One turn of the rotation holds every id once: more self-matches in a row never settle.
        if (++selfMatches > std::max(countAds, 1)) {
            // With countAds 3, the fourth self-match in a row ends here. requestVeltoAds and
            // closePromoGame set the count back to 0, which allows new attempts.
            feedFault("promotes only this game; fetching stops");
            return true;
        }
        // Fetching again is what moves on: with countAds 3 and id 2 matching, the next
        // ProcessGames advances to 3.
        startFetch();
        return true;
    }
    // Of several entries of the picked id the last one wins, so only its picture is fetched.
    if (picked.game) {
        selfMatches = 0;
        startRoutine(setThumb(), "setThumb");
    }
    // A faulty node after a picked entry leaves that game set, so its picture is fetched, yet
    // false keeps fetchFeed from setting network. A feed without the picked id returns true and
    // fetches no picture.
    return picked.outcome != Outcome::Faulty;
}

engine::Routine CrossPromo::setThumb() {
    http::DownloadRef download = promo_feed::getPicture(world(), thumbURL);
    // Stored before the wait, so showVeltoAds finds an unfinished download and declines instead of
    // showing the previous picture under the new title.
    www = download;
    if (txtTitle) txtTitle->text = promoText;
    co_await http::done(download);
}

void CrossPromo::requestVeltoAds() {
    selfMatches = 0;
    startFetch();
}

void CrossPromo::showVeltoAds() {
    if (!network || !switchedOn) return;
    if (!www || !www->isDone()) {
        engine::Log::info("no ads available");
        return;
    }
    if (thisCanv) thisCanv->setEnabled(true);
    if (imgPromo512) imgPromo512->runtimeTexture = www->image();
    if (auto* group = getComponent<engine::CanvasGroup>()) group->alpha = 1;
}

void CrossPromo::goPromoGame() {
    // Opened before closing, because closing starts a fetch that can replace link.
    world().app().openURL(link);
    closePromoGame();
}

void CrossPromo::closePromoGame() {
    if (auto* group = getComponent<engine::CanvasGroup>()) group->alpha = 0;
    if (thisCanv) thisCanv->setEnabled(false);
    selfMatches = 0;
    startFetch();
}

void CrossPromo::describe(engine::Describe<CrossPromo>& d) {
    d.field("promoText", &CrossPromo::promoText)
        .field("thumbURL", &CrossPromo::thumbURL)
        .field("link", &CrossPromo::link)
        .field("crossPromoXMLUrlIOS", &CrossPromo::crossPromoXMLUrlIOS)
        .field("crossPromoXMLUrlWeb", &CrossPromo::crossPromoXMLUrlWeb)
        .field("crossPromoXMLUrlAndroid", &CrossPromo::crossPromoXMLUrlAndroid)
        .field("www", &CrossPromo::www)
        .field("thisCanv", &CrossPromo::thisCanv)
        .field("txtTitle", &CrossPromo::txtTitle)
        .field("imgPromo512", &CrossPromo::imgPromo512)
        .field("network", &CrossPromo::network)
        .field("countAds", &CrossPromo::countAds)
        .field("pickGame", &CrossPromo::pickGame)
        .field("selfMatches", &CrossPromo::selfMatches);
    d.handler("requestVeltoAds", &CrossPromo::requestVeltoAds)
        .handler("showVeltoAds", &CrossPromo::showVeltoAds)
        .handler("goPromoGame", &CrossPromo::goPromoGame)
        .handler("closePromoGame", &CrossPromo::closePromoGame)
        .routine("setThumb", &CrossPromo::setThumb)
        .routine("fetchFeed", &CrossPromo::fetchFeed);
}

void CrossPromoOnReturn::onFirstFrame() {
    waiting = world().previousSceneName() == fromScene;
}

void CrossPromoOnReturn::onFrame() {
    if (!waiting) return;
    CrossPromo* overlay = crossPromo.get();
    if (!overlay || !overlay->isReady()) return;
    // Cleared so that closing the overlay, which fetches the next game, does not make this
    // component show it again.
    waiting = false;
    overlay->showVeltoAds();
}

void CrossPromoOnReturn::describe(engine::Describe<CrossPromoOnReturn>& d) {
    d.field("crossPromo", &CrossPromoOnReturn::crossPromo)
        .field("fromScene", &CrossPromoOnReturn::fromScene)
        .field("waiting", &CrossPromoOnReturn::waiting);
}

void registerPromoTypes(engine::Registry& registry) {
    registry.add<CrossPromo>("CrossPromo");
    registry.add<CrossPromoOnReturn>("CrossPromoOnReturn");
}
