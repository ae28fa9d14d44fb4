/*
 * Runs simulated ads through loading, showing and closing, with one AdNetwork module per world
 * holding the shared state. LoadAd queues a pending load, and beginFrame later decides whether it
 * fills and tells the ad through loadFinished. Show hands a loaded full-screen ad to startShowing,
 * which suspends the game's input until closeShowing releases it and raises the closing events.
 * Event handlers may call back into this code, so state is updated before they run.
 */
#include "platform/ads.h"

#include <algorithm>

#include "platform/ads/ad_layout.h"
#include "platform/input.h"

namespace ads {

namespace {
const engine::EnumEntry kPositions[] = {{"Top", 0},      {"Bottom", 1},     {"TopLeft", 2},
                                        {"TopRight", 3}, {"BottomLeft", 4}, {"BottomRight", 5},
                                        {"Center", 6}};
const char* const kNoFill = "No fill";
const char* const kCapped = "Frequency cap reached";
}  // namespace

std::span<const engine::EnumEntry> enumEntries(AdPosition*) {
    return kPositions;
}

Ad::Ad(engine::World& world, AdKind kind, std::string unitId)
    : network_(&AdNetwork::of(world)), kind_(kind), unitId_(std::move(unitId)) {}

// An ad that was ready stops being ready as soon as it is asked to load again, and stays so until
// beginFrame settles the new load.
void Ad::requestLoad() {
    if (destroyed_) return;
    loaded_ = false;
    loading_ = true;
    network_->startLoad(*this);
}

void MobileAds::Initialize(engine::World& world, std::function<void(InitializationStatus)> onComplete) {
    AdNetwork& n = AdNetwork::of(world);
    if (n.initialized_) {
        if (onComplete) onComplete(InitializationStatus{});
        return;
    }
    // With manualInit_ set, the callback waits here until completeInitialization is called;
    // otherwise it runs before this call returns. An empty callback may be queued, as it is
    // skipped later.
    n.initWaiters_.push_back(std::move(onComplete));
    if (!n.manualInit_) n.completeInitialization();
}

void MediationAdapter::Initialize(engine::World& world) {
    AdNetwork::of(world).adapterInitialized_ = true;
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(engine::World& world, std::string adUnitId) {
    // The ad has to be owned by a shared_ptr before it loads or shows, because startLoad and
    // startShowing take weak_from_this and shared_from_this.
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd(world, AdKind::Interstitial, std::move(adUnitId)));
    AdNetwork::of(world).created(ad);
    return ad;
}

void InterstitialAd::LoadAd(const AdRequest&) {
    requestLoad();
}

void InterstitialAd::Show() {
    // One full-screen ad at a time: it covers the game until closed.
    if (!IsLoaded() || network().showing()) return;
    network().startShowing(*this);
    OnAdOpening.raise(this, EventArgs{});
}

void InterstitialAd::Destroy() {
    markDestroyed();
}

void InterstitialAd::loadFinished(bool filled, const std::string& message) {
    if (filled)
        OnAdLoaded.raise(this, EventArgs{});
    else
        OnAdFailedToLoad.raise(this, AdErrorEventArgs{message});
}

std::shared_ptr<RewardedAd> RewardedAd::Create(engine::World& world, std::string adUnitId) {
    std::shared_ptr<RewardedAd> ad(new RewardedAd(world, AdKind::Rewarded, std::move(adUnitId)));
    AdNetwork::of(world).created(ad);
    return ad;
}

void RewardedAd::LoadAd(const AdRequest&) {
    requestLoad();
}

void RewardedAd::Show() {
    // Unlike an interstitial, a rewarded ad reports a refused Show. Readiness is tested first, so
    // an unloaded ad gets "Ad is not ready" even while another one is showing.
    if (!IsLoaded()) {
        OnAdFailedToShow.raise(this, AdErrorEventArgs{"Ad is not ready"});
        return;
    }
    if (network().showing()) {
        OnAdFailedToShow.raise(this, AdErrorEventArgs{"Another ad is showing"});
        return;
    }
    network().startShowing(*this);
    OnAdOpening.raise(this, EventArgs{});
}

void RewardedAd::loadFinished(bool filled, const std::string& message) {
    if (filled)
        OnAdLoaded.raise(this, EventArgs{});
    else
        OnAdFailedToLoad.raise(this, AdErrorEventArgs{message});
}

std::shared_ptr<BannerView> BannerView::Create(engine::World& world, std::string adUnitId, AdSize size,
                                               AdPosition position) {
    std::shared_ptr<BannerView> ad(new BannerView(world, AdKind::Banner, std::move(adUnitId)));
    ad->size_ = size;
    ad->position_ = position;
    AdNetwork& n = AdNetwork::of(world);
    n.created(ad);
    // This list shares ownership, so a banner stays alive after the caller drops its pointer,
    // until Destroy takes it out.
    n.banners_.push_back(ad);
    n.newestBanner_ = ad;
    return ad;
}

void BannerView::LoadAd(const AdRequest&) {
    requestLoad();
}

void BannerView::Destroy() {
    markDestroyed();
    auto& list = network().banners_;
    // Erasing may release the last owner of this banner, so nothing after this line may touch its
    // members.
    std::erase_if(list, [this](const std::shared_ptr<BannerView>& b) { return b.get() == this; });
}

void BannerView::loadFinished(bool filled, const std::string& message) {
    if (filled) {
        // Counts each filled load of a banner that is not hidden, so reloading a visible banner
        // counts again.
        if (!hidden_) ++network().shown_[static_cast<int>(AdKind::Banner)];
        OnAdLoaded.raise(this, EventArgs{});
    } else {
        OnAdFailedToLoad.raise(this, AdErrorEventArgs{message});
    }
}

SplashAds& SplashAds::Instance(engine::World& world) {
    AdNetwork& n = AdNetwork::of(world);
    if (!n.splash_) n.splash_.reset(new SplashAds(n));
    return *n.splash_;
}

void SplashAds::showSplash(const void*) {
    if (shown_) return;
    shown_ = true;
    ++network_.splashShown_;
    engine::Log::info("ads: splash shown");
}

AdNetwork::AdNetwork(engine::World& world) : world_(world) {}
AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::of(engine::World& world) {
    if (auto* n = world.module<AdNetwork>()) return *n;
    return *world.addModule(std::make_unique<AdNetwork>(world));
}

void AdNetwork::completeInitialization() {
    // Set before the callbacks run, so one that calls Initialize again is answered at once. The
    // waiters are moved to a local list so that the loop does not depend on the member.
    initialized_ = true;
    auto waiters = std::move(initWaiters_);
    initWaiters_.clear();
    for (auto& w : waiters)
        if (w) w(InitializationStatus{});
}

void AdNetwork::created(const std::shared_ptr<Ad>& ad) {
    newestUnit_[static_cast<int>(ad->kind())] = ad->adUnitId();
    // The list holds weak pointers and keeps no ad alive; entries of ads that are gone are dropped
    // whenever a new one is created.
    std::erase_if(all_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    all_.push_back(ad);
}

void AdNetwork::startLoad(Ad& ad) {
    const double due = world_.time().unscaledNow() + loadDelay_;
    // An ad has at most one pending load, so loading again restarts the wait: with a delay of 1 s,
    // requests at 10.0 and 10.4 give one result, at 11.4.
    std::erase_if(pending_, [&](const PendingLoad& p) { return p.ad.lock().get() == &ad; });
    pending_.push_back({ad.weak_from_this(), due});
}

void AdNetwork::startShowing(Ad& ad) {
    // A load pays for one showing; the ad must load again before the next. The shared pointer
    // taken below keeps it alive on screen even if the game lets go of it.
    ad.loaded_ = false;
    showing_ = ad.shared_from_this();
    shownAt_ = world_.time().unscaledNow();
    ++shown_[static_cast<int>(ad.kind())];
    // The ad covers the game: nothing the player presses meanwhile reaches it.
    if (input::InputModule* in = input::inputOf(world_)) in->suspend(this, true);
}

void AdNetwork::afterRoutines() {
    const Ad* ad = showing();
    const input::InputModule* in = input::inputOf(world_);
    if (!ad || !in) return;
    // The reward is worked out before closeShowing clears showing_, after which secondsShown would
    // return 0. Closing at 4.9 s earns nothing, at 5 s the reward.
    if (in->overlayKeyDown(input::kKeyEscape) || in->overlayPadButtonDown(input::PadButton::East))
        closeShowing(rewardOnClose(*ad, secondsShown()));
}

double AdNetwork::secondsShown() const {
    return showing_ ? world_.time().unscaledNow() - shownAt_ : 0;
}

void AdNetwork::beginFrame() {
    const double now = world_.time().unscaledNow();
    // Due ads are collected first and told afterwards, because their handlers may call LoadAd,
    // which changes pending_. The shared pointers here also keep each ad alive through its
    // handlers.
    std::vector<std::shared_ptr<Ad>> due;
    std::erase_if(pending_, [&](const PendingLoad& p) {
        auto ad = p.ad.lock();
        if (!ad || ad->destroyed_) return true;
        if (p.due > now + 1e-9) return false;
        due.push_back(std::move(ad));
        return true;
    });
    for (auto& ad : due) {
        ad->loading_ = false;
        const AdKind kind = ad->kind();
        const bool filled = fills(kind, now);
        const bool capped = fill(kind) && !filled;
        // Recorded inside the loop, so when two full-screen loads fall due in the same frame under
        // a frequency cap, the first to fill blocks the second.
        if (filled && kind != AdKind::Banner) lastFullScreenFill_ = now;
        // Set before loadFinished, so a handler of the loaded event can call Show straight away.
        ad->loaded_ = filled;
        ad->loadFinished(filled, filled ? std::string() : std::string(capped ? kCapped : kNoFill));
    }
}

bool AdNetwork::fills(AdKind kind, double now) const {
    if (!fill(kind)) return false;
    if (kind == AdKind::Banner || frequencyCap_ <= 0 || !lastFullScreenFill_) return true;
    // The cap runs from the last fill, not the last showing, and interstitial and rewarded ads
    // share it. With a cap of 30 and a fill at 100, a load settled at 129 fails and one at 130
    // fills.
    return now - *lastFullScreenFill_ >= frequencyCap_ - 1e-9;
}

std::optional<std::string> AdNetwork::newestUnit(AdKind kind) const {
    return newestUnit_[static_cast<int>(kind)];
}

Ad* AdNetwork::showing() const {
    return showing_.get();
}

bool AdNetwork::closeShowing(std::optional<Reward> reward) {
    // Emptied before any event is raised, so a handler can show the next ad. Input is resumed
    // before the events for the same reason: resuming afterwards would undo the suspension made
    // for that next ad.
    std::shared_ptr<Ad> ad = std::move(showing_);
    showing_.reset();
    if (!ad) return false;
    if (input::InputModule* in = input::inputOf(world_)) in->suspend(this, false);
    // An ad destroyed while on screen still closes and gives input back, but raises no events and
    // pays no reward.
    if (ad->destroyed_) return true;
    if (auto* r = dynamic_cast<RewardedAd*>(ad.get())) {
        // The reward is raised before the closed event, so a closed handler already finds it
        // granted. A reward passed for an interstitial is ignored.
        if (reward) r->OnUserEarnedReward.raise(r, *reward);
        r->OnAdClosed.raise(r, EventArgs{});
    } else if (auto* i = dynamic_cast<InterstitialAd*>(ad.get())) {
        i->OnAdClosed.raise(i, EventArgs{});
    }
    return true;
}

}  // namespace ads
