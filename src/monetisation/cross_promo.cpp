#include "monetisation/cross_promo.h"

#include "monetisation/promo_views.h"
#include "platform/describe.h"

engine::WorldStatic<double> CrossPromo::pickGame{0.0};

namespace promo_feed {

const std::string& urlFor(engine::RuntimePlatform platform, const std::string& android,
                          const std::string& ios, const std::string& web) {
    if (platform == engine::RuntimePlatform::Android) return android;
    if (platform == engine::RuntimePlatform::IPhonePlayer) return ios;
    return web;
}

std::string feedUrl(const engine::Application& app, const std::string& configured) {
    const std::string* base = app.setting(kFeedSetting);
    const std::string host = kDefaultHost;
    if (!base || !configured.starts_with(host)) return configured;
    return *base + configured.substr(host.size());
}

bool isSelf(const std::string& link, const std::string& appId) {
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
        countAds = *count;
    }
    return true;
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

}  // namespace promo_feed

using promo_feed::feedFault;

void CrossPromo::onFirstFrame() {
    startFetch();
}

void CrossPromo::startFetch() {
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
    if (thisCanv)
        for (engine::Canvas* canvas : world().findObjectsOfType<engine::Canvas>())
            if (thisCanv->sortingOrder <= canvas->sortingOrder)
                thisCanv->sortingOrder = canvas->sortingOrder + 1;
    hide();
    const std::string url = promo_feed::feedUrl(
        world().app(), promo_feed::urlFor(world().app().platform(), crossPromoXMLUrlAndroid,
                                          crossPromoXMLUrlIOS, crossPromoXMLUrlWeb));
    http::DownloadRef feed = http::HttpModule::of(world()).get(url, http::Source::Bundled);
    co_await http::done(feed);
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
    if (pickGame < countAds)
        pickGame += 1;
    else
        pickGame = 1;
    for (const xml::Node& node : nodes) {
        promo_feed::FeedGame game;
        const promo_feed::GameRead read = promo_feed::readGame(node, pickGame, game);
        if (read == promo_feed::GameRead::Faulty) return false;
        if (read == promo_feed::GameRead::Other) continue;
        promoText = game.promoText;
        thumbURL = game.thumbURL;
        link = game.link;
        if (promo_feed::isSelf(link, world().app().identifier())) {
            engine::Log::info("name matched intersitial");
            // One turn of the rotation holds every id once: more self-matches in a row never settle.
            if (++selfMatches > std::max(countAds, 1)) {
                feedFault("promotes only this game; fetching stops");
                return true;
            }
            startFetch();
            return true;
        }
        selfMatches = 0;
        // The first entry of the picked id wins: a feed repeating it must not start a download per copy.
        startRoutine(setThumb(), "setThumb");
        return true;
    }
    return true;
}

engine::Routine CrossPromo::setThumb() {
    http::DownloadRef download = http::HttpModule::of(world()).get(thumbURL);
    www = download;
    if (txtTitle) txtTitle->text = promoText;
    co_await http::done(download);
}

void CrossPromo::requestVeltoAds() {
    selfMatches = 0;
    startFetch();
}

void CrossPromo::showVeltoAds() {
    if (!network) return;
    if (!www || !www->isDone()) {
        engine::Log::info("no ads available");
        return;
    }
    if (thisCanv) thisCanv->setEnabled(true);
    if (imgPromo512) imgPromo512->runtimeTexture = www->image();
    if (auto* group = getComponent<engine::CanvasGroup>()) group->alpha = 1;
}

void CrossPromo::goPromoGame() {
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
    registerPromoViewTypes(registry);
}
