#pragma once
// The mobile-ads SDK as the game sees it: initialisation, interstitial, rewarded and banner ads with
// their events, the mediation adapter and the splash-ad SDK. A simulated ad network (AdNetwork, one
// per world) serves them: loads complete after a delay in unscaled time, fill can be switched off per
// kind, and a shown full-screen ad stays showing until it is closed.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ads {

class AdNetwork;

/// The seven banner positions.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
std::span<const engine::EnumEntry> enumEntries(AdPosition*);

/// A banner size in density-independent pixels; SmartBanner spans the screen width.
struct AdSize {
    int width = 0;
    int height = 0;
    bool fullWidth = false;
    static AdSize SmartBanner() { return AdSize{0, 50, true}; }
};

/// A load request; the game's are empty (no keywords, extras or targeting).
struct AdRequest {
    std::vector<std::string> keywords;
};

struct InitializationStatus {};
struct EventArgs {};
struct AdErrorEventArgs {
    std::string Message;
};
struct Reward {
    std::string Type;
    double Amount = 0;
};

/// A multicast event; the sender is the SDK object raising it.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(const void* sender, Args...)>;
    void subscribe(Handler h) { handlers_.push_back(std::move(h)); }
    void raise(const void* sender, Args... args) const {
        const auto copy = handlers_;
        for (const auto& h : copy) h(sender, args...);
    }
    std::size_t size() const { return handlers_.size(); }

  private:
    std::vector<Handler> handlers_;
};

enum class AdKind { Interstitial, Rewarded, Banner };

/// What the SDK objects share: an ad unit, a kind and a load state kept by the network.
class Ad : public std::enable_shared_from_this<Ad> {
  public:
    virtual ~Ad() = default;
    const std::string& adUnitId() const { return unitId_; }
    AdKind kind() const { return kind_; }
    /// A load has completed successfully and the ad has not been shown since.
    bool IsLoaded() const { return loaded_; }

  protected:
    Ad(engine::World& world, AdKind kind, std::string unitId);
    void requestLoad();
    AdNetwork& network() const { return *network_; }
    /// No more loads or events; not loaded.
    void markDestroyed() {
        destroyed_ = true;
        loaded_ = false;
    }
    bool destroyed() const { return destroyed_; }

  private:
    friend class AdNetwork;
    virtual void loadFinished(bool filled, const std::string& message) = 0;
    AdNetwork* network_;
    AdKind kind_;
    std::string unitId_;
    bool loaded_ = false;
    bool loading_ = false;
    bool destroyed_ = false;
};

/// The SDK entry point.
class MobileAds {
  public:
    /// Starts initialisation; `onComplete` runs when the network reports it done (at once by default).
    static void Initialize(engine::World& world, std::function<void(InitializationStatus)> onComplete);
};

/// The mediation adapter; it only needs initialising.
class MediationAdapter {
  public:
    static void Initialize(engine::World& world);
};

/// A full-screen ad shown between screens.
class InterstitialAd : public Ad {
  public:
    static std::shared_ptr<InterstitialAd> Create(engine::World& world, std::string adUnitId);
    Event<EventArgs> OnAdLoaded;
    Event<AdErrorEventArgs> OnAdFailedToLoad;
    Event<EventArgs> OnAdOpening;
    Event<EventArgs> OnAdClosed;
    Event<EventArgs> OnAdLeavingApplication;
    /// Loads; the result arrives as OnAdLoaded or OnAdFailedToLoad.
    void LoadAd(const AdRequest& request);
    /// Shows a loaded ad (OnAdOpening); it stays showing until the network closes it (OnAdClosed).
    /// Does nothing while another full-screen ad is showing.
    void Show();
    /// Ends the object: no more events, not loaded.
    void Destroy();

  private:
    using Ad::Ad;
    void loadFinished(bool filled, const std::string& message) override;
};

/// A full-screen ad that can earn the player a reward.
class RewardedAd : public Ad {
  public:
    static std::shared_ptr<RewardedAd> Create(engine::World& world, std::string adUnitId);
    Event<EventArgs> OnAdLoaded;
    Event<AdErrorEventArgs> OnAdFailedToLoad;
    Event<EventArgs> OnAdOpening;
    Event<AdErrorEventArgs> OnAdFailedToShow;
    Event<Reward> OnUserEarnedReward;
    Event<EventArgs> OnAdClosed;
    void LoadAd(const AdRequest& request);
    /// Shows a loaded ad; showing one that is not loaded, or while another full-screen ad is showing,
    /// raises OnAdFailedToShow.
    void Show();

  private:
    using Ad::Ad;
    void loadFinished(bool filled, const std::string& message) override;
};

/// A banner on screen; it is displayed as soon as it has loaded, until hidden or destroyed.
class BannerView : public Ad {
  public:
    static std::shared_ptr<BannerView> Create(engine::World& world, std::string adUnitId, AdSize size,
                                              AdPosition position);
    Event<EventArgs> OnAdLoaded;
    Event<AdErrorEventArgs> OnAdFailedToLoad;
    void LoadAd(const AdRequest& request);
    void Hide() { hidden_ = true; }
    void Show() { hidden_ = false; }
    void Destroy();
    bool hidden() const { return hidden_; }
    /// Loaded and not hidden.
    bool visible() const { return IsLoaded() && !hidden_; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }

  private:
    using Ad::Ad;
    void loadFinished(bool filled, const std::string& message) override;
    AdSize size_;
    AdPosition position_ = AdPosition::Top;
    bool hidden_ = false;
};

/// The splash-ad SDK: one shared instance per run, which shows its splash at most once.
class SplashAds {
  public:
    /// The shared instance of the world's run.
    static SplashAds& Instance(engine::World& world);
    /// The application id the SDK identifies itself with.
    void setApplicationId(std::string id) { appId_ = std::move(id); }
    const std::string& applicationId() const { return appId_; }
    /// Shows the splash, with the SDK's defaults when `config` is null; only the first call of a run does.
    void showSplash(const void* config = nullptr);
    bool shown() const { return shown_; }

  private:
    friend class AdNetwork;
    explicit SplashAds(AdNetwork& network) : network_(network) {}
    AdNetwork& network_;
    std::string appId_;
    bool shown_ = false;
};

/// The frequency cap the window face gives its network: one full-screen ad a minute, as networks serve.
inline constexpr double kWindowFrequencyCap = 60.0;

/// The simulated ad network of one world: settings, what is loading and showing, and counters.
class AdNetwork : public engine::EngineModule {
  public:
    explicit AdNetwork(engine::World& world);
    ~AdNetwork() override;
    /// The world's network, added on first use.
    static AdNetwork& of(engine::World& world);

    void beginFrame() override;
    /// Escape or the pad's B closes the full-screen ad showing, as its close button does.
    void afterRoutines() override;

    // Settings.
    /// Auto: initialisation completes at once. Manual: it waits for completeInitialization().
    void setManualInitialization(bool manual) { manualInit_ = manual; }
    void completeInitialization();
    /// Seconds of unscaled time each load takes (default 1).
    void setLoadDelay(double seconds) { loadDelay_ = seconds < 0 ? 0 : seconds; }
    double loadDelay() const { return loadDelay_; }
    /// Whether loads of a kind succeed (default) or fail with "No fill".
    void setFill(AdKind kind, bool fill) { fill_[static_cast<int>(kind)] = fill; }
    bool fill(AdKind kind) const { return fill_[static_cast<int>(kind)]; }
    /// Fills at most one full-screen ad (interstitial or rewarded) per `seconds` of unscaled time; a
    /// load completing sooner after the last fill fails with "Frequency cap reached". 0: no cap (default).
    void setFrequencyCap(double seconds) { frequencyCap_ = seconds < 0 ? 0 : seconds; }
    double frequencyCap() const { return frequencyCap_; }

    // State.
    bool initialized() const { return initialized_; }
    bool adapterInitialized() const { return adapterInitialized_; }
    /// Full-screen ads shown since start, by kind (banners: loads that became visible).
    int shownCount(AdKind kind) const { return shown_[static_cast<int>(kind)]; }
    int splashShownCount() const { return splashShown_; }
    /// The unit of the newest object created of a kind, or nothing.
    std::optional<std::string> newestUnit(AdKind kind) const;
    /// The newest banner view, if one is alive.
    std::shared_ptr<BannerView> newestBanner() const { return newestBanner_.lock(); }
    std::size_t bannerCount() const { return banners_.size(); }
    /// The full-screen ad now showing, or null. While one shows, the game gets no input.
    Ad* showing() const;
    /// Seconds of unscaled time the ad now showing has been on screen.
    double secondsShown() const;
    /// Closes the full-screen ad now showing, earning `reward` first (rewarded ads only). False when
    /// nothing is showing.
    bool closeShowing(std::optional<Reward> reward);

  private:
    friend class Ad;
    friend class InterstitialAd;
    friend class RewardedAd;
    friend class BannerView;
    friend class MobileAds;
    friend class MediationAdapter;
    friend class SplashAds;
    struct PendingLoad {
        std::weak_ptr<Ad> ad;
        double due;
    };
    void created(const std::shared_ptr<Ad>& ad);
    void startLoad(Ad& ad);
    void startShowing(Ad& ad);
    /// Whether a completing load of `kind` fills, given the kind's fill and the frequency cap.
    bool fills(AdKind kind, double now) const;

    engine::World& world_;
    bool manualInit_ = false;
    bool initialized_ = false;
    bool adapterInitialized_ = false;
    std::vector<std::function<void(InitializationStatus)>> initWaiters_;
    double loadDelay_ = 1.0;
    bool fill_[3] = {true, true, true};
    double frequencyCap_ = 0;
    std::optional<double> lastFullScreenFill_;
    int shown_[3] = {0, 0, 0};
    int splashShown_ = 0;
    std::optional<std::string> newestUnit_[3];
    std::vector<PendingLoad> pending_;
    std::vector<std::weak_ptr<Ad>> all_;
    std::vector<std::shared_ptr<BannerView>> banners_;  // banners stay on screen until destroyed
    std::weak_ptr<BannerView> newestBanner_;
    std::shared_ptr<Ad> showing_;  // held until closed, even if its owner drops it
    double shownAt_ = 0;
    std::unique_ptr<SplashAds> splash_;
};

}  // namespace ads

namespace engine {

/// SDK objects as registered fields: readable (unit and loaded state, or null) so tests and the
/// inspector can see them; they are made at run time, so a scene can only set them to null.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<ads::Ad, A>>> : PlainCodec {
    static constexpr const char* kKind = "ad";
    static void read(const Json& j, std::shared_ptr<A>& out, LoadContext& ctx) {
        if (!json::isNull(j)) {
            ctx.fail("an ad object is made at run time; only null can be set");
            return;
        }
        out.reset();
    }
    static void write(const std::shared_ptr<A>& ad, Json& out) {
        if (!ad) return json::setNull(out);
        json::setObject(out);
        json::setString(json::member(out, "unit"), ad->adUnitId());
        json::setBool(json::member(out, "loaded"), ad->IsLoaded());
    }
};

/// An ad request as a field: {"keywords": [...]}.
template <>
struct FieldCodec<ads::AdRequest> : PlainCodec {
    static constexpr const char* kKind = "ad request";
    static void read(const Json& j, ads::AdRequest& out, LoadContext& ctx) {
        const Json* keywords = json::isObject(j) ? json::find(j, "keywords") : nullptr;
        if (!json::isObject(j) || (keywords && !json::isArray(*keywords))) {
            ctx.fail("expected {\"keywords\": [TEXT, ...]}");
            return;
        }
        ads::AdRequest r;
        for (std::size_t i = 0; keywords && i < json::size(*keywords); ++i) {
            const Json& k = json::at(*keywords, i);
            if (!json::isString(k)) {
                ctx.fail("expected a keyword text");
                return;
            }
            r.keywords.push_back(json::toString(k));
        }
        out = std::move(r);
    }
    static void write(const ads::AdRequest& r, Json& out) {
        json::setObject(out);
        Json& keywords = json::member(out, "keywords");
        json::setArray(keywords);
        for (const std::string& k : r.keywords) json::setString(json::append(keywords), k);
    }
};

}  // namespace engine
