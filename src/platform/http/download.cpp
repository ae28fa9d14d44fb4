#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/http.h"
#include "platform/http/response_cache.h"
#include "platform/http/transport.h"

// What every face's client shares: which URLs it takes, refusals, the downloads a scene shares, the
// download cache, which transfers may hold a headless frame, the picture of a body and the loopback
// server of scenarios. The transfers themselves are the back end's (http_client.cpp,
// http_client_web.cpp).

namespace http {

namespace {

bool startsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool isWeb(const std::string& url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

// The host of a web URL, lower case, without user, port or brackets.
std::string hostOf(const std::string& url) {
    std::size_t start = url.find("//") + 2;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    if (!authority.empty() && authority.front() == '[')
        host = authority.substr(1, authority.find(']') - 1);
    else
        host = authority.substr(0, authority.find(':'));
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

// A transfer that this machine answers: a headless frame may wait for it (a file, or a loopback
// address), since its answer needs no name look-up and no network. Names other than "localhost" are
// never taken for loopback, whatever they start with.
bool answeredHere(const std::string& url) {
    if (!isWeb(url)) return true;
    const std::string host = hostOf(url);
    if (host == "localhost") return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return ::inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

std::string refusal(const std::string& url, Source source) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "URL holds a space or control character";
    if (isWeb(url)) {
        const std::size_t hostStart = url.find("//") + 2;
        if (hostStart >= url.size() || url[hostStart] == '/') return "URL has no host";
        return {};
    }
    if (startsWithNoCase(url, "file://") && source == Source::Bundled) return {};
    return "unsupported URL";
}

std::filesystem::path defaultCacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "mission120" / "http";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "mission120" / "http";
    return {};
}

std::shared_ptr<const engine::RawImage::Pixels> Download::image() const {
    if (decoded_) return image_;
    decoded_ = true;
    if (!done_ || !error_.empty()) return image_;
    image_ = engine::decodePicture(body_, maxImageSide_);
    return image_;
}

struct HttpModule::Impl {
    struct Pending {
        DownloadRef download;
        bool holdsFrame = false;
        bool cache = false;
        std::optional<ResponseCache::Entry> cached;
        bool ended = false;
    };

    std::unique_ptr<Transport> transport;
    std::vector<std::shared_ptr<Pending>> pending;
    // Asked for since the last HTTP phase, which starts them.
    std::vector<std::pair<TransferRequest, std::shared_ptr<Pending>>> toStart;
    std::vector<std::pair<DownloadRef, std::string>> refused;
    // The downloads this scene shares, by URL.
    std::map<std::string, DownloadRef> shared;
    ResponseCache cache;

    void finish(Pending& p, TransferResult r) {
        p.ended = true;
        Download& d = *p.download;
        d.done_ = true;
        d.status_ = r.status;
        if (!r.error.empty()) {
            d.error_ = std::move(r.error);
            return;
        }
        if (r.status == 304 && p.cached) {
            d.body_ = std::move(p.cached->body);
            d.fromCache_ = true;
            return;
        }
        if (r.status >= 400 || r.status == 304) {
            d.error_ = "HTTP " + std::to_string(r.status);
            return;
        }
        d.body_ = std::move(r.body);
        if (p.cache) cache.store(d.url_, {r.etag, r.lastModified, d.body_});
    }

    bool frameHeld() const {
        return std::any_of(pending.begin(), pending.end(), [](const auto& p) { return p->holdsFrame; });
    }
};

HttpModule::HttpModule(engine::World& world, Limits limits) : HttpModule(world, limits, nullptr) {}

HttpModule::HttpModule(engine::World& world, Limits limits, std::unique_ptr<Transport> transport)
    : world_(world), limits_(limits), impl_(std::make_unique<Impl>()) {
    impl_->transport = std::move(transport);
}

HttpModule::~HttpModule() = default;

HttpModule& HttpModule::of(engine::World& world) {
    HttpModule* m = world.module<HttpModule>();
    if (!m) m = world.addModule(std::make_unique<HttpModule>(world));
    return *m;
}

void HttpModule::setCacheDir(std::filesystem::path dir) {
    impl_->cache.setDir(std::move(dir));
}

std::size_t HttpModule::inFlight() const {
    return impl_->pending.size() + impl_->refused.size();
}

DownloadRef HttpModule::get(const std::string& url, Source source, Reuse reuse) {
    if (reuse.thisScene)
        if (auto it = impl_->shared.find(url); it != impl_->shared.end()) return it->second;
    auto d = std::make_shared<Download>();
    d->url_ = url;
    d->maxImageSide_ = limits_.maxImageSide;
    if (reuse.thisScene) impl_->shared[url] = d;
    if (std::string why = refusal(url, source); !why.empty()) {
        impl_->refused.emplace_back(d, std::move(why));
        return d;
    }
    auto p = std::make_shared<Impl::Pending>();
    p->download = d;
    // The back end, and for the desktop libcurl with it, comes with the first transfer.
    if (!impl_->transport) impl_->transport = makeSystemTransport();
    p->holdsFrame = world_.app().headless() && impl_->transport->canWait() && answeredHere(url);
    p->cache = reuse.cached && isWeb(url);
    TransferRequest request;
    request.url = url;
    request.allowFile = source == Source::Bundled;
    request.limits = limits_;
    if (p->cache) p->cached = impl_->cache.find(url, limits_.maxBytes);
    if (p->cached) {
        request.ifNoneMatch = p->cached->etag;
        request.ifModifiedSince = p->cached->lastModified;
    }
    impl_->pending.push_back(p);
    impl_->toStart.emplace_back(std::move(request), p);
    return d;
}

void HttpModule::sceneUnloaded() {
    impl_->shared.clear();
}

void HttpModule::beginFrame() {
    for (auto& [d, why] : impl_->refused) {
        d->done_ = true;
        d->error_ = why;
    }
    impl_->refused.clear();
    if (impl_->pending.empty()) return;
    // Transfers start here, not when asked for: the menu's views ask in its first frame, and loading
    // libcurl (and the TLS library under it) then waits until that frame is on screen.
    for (auto& queued : impl_->toStart) {
        auto p = queued.second;
        impl_->transport->start(std::move(queued.first), [impl = impl_.get(), p](TransferResult r) {
            impl->finish(*p, std::move(r));
        });
    }
    impl_->toStart.clear();
    auto& pending = impl_->pending;
    const auto dropEnded = [&] {
        pending.erase(std::remove_if(pending.begin(), pending.end(), [](const auto& p) { return p->ended; }),
                      pending.end());
    };
    impl_->transport->poll(0);
    dropEnded();
    // Only transfers this machine answers hold a headless frame; each has a total time-out, so the
    // wait ends.
    while (impl_->frameHeld()) {
        impl_->transport->poll(50);
        dropEnded();
    }
}

std::string HttpModule::serve(const std::filesystem::path& dir, int port) {
    server_.reset();
    auto s = std::make_unique<LoopbackServer>(dir, port);
    if (!s->ok()) return {};
    server_ = std::move(s);
    return server_->baseUrl();
}

}  // namespace http
