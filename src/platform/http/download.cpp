#include <cctype>

#include "platform/engine/render/picture_decode.h"
#include "platform/http.h"
#include "platform/http/url_rules.h"

// What every face's client shares: which URLs it takes, refusals, the picture of a body, the module's
// place in the world and the loopback server of scenarios. The transfers themselves are the back
// end's (http_client.cpp, http_client_web.cpp).
namespace http {

namespace {

bool startsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::string refusal(const std::string& url, Source source) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "URL holds a space or control character";
    const bool web = startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
    const bool file = startsWithNoCase(url, "file://");
    if (web) {
        const std::size_t hostStart = url.find("//") + 2;
        if (hostStart >= url.size() || url[hostStart] == '/') return "URL has no host";
        return {};
    }
    if (file && source == Source::Bundled) return {};
    return "unsupported URL";
}

std::shared_ptr<const engine::RawImage::Pixels> Download::image() const {
    if (decoded_) return image_;
    decoded_ = true;
    if (!done_ || !error_.empty()) return image_;
    image_ = engine::decodePicture(body_, maxImageSide_);
    return image_;
}

HttpModule& HttpModule::of(engine::World& world) {
    HttpModule* m = world.module<HttpModule>();
    if (!m) m = world.addModule(std::make_unique<HttpModule>(world));
    return *m;
}

std::size_t HttpModule::inFlight() const {
    return transfersInFlight() + refused_.size();
}

DownloadRef HttpModule::get(const std::string& url, Source source) {
    auto d = std::make_shared<Download>();
    d->url_ = url;
    d->maxImageSide_ = limits_.maxImageSide;
    // A refused URL finishes in the next HTTP phase, never synchronously.
    if (std::string why = refusal(url, source); !why.empty())
        refused_.emplace_back(d, std::move(why));
    else
        startTransfer(d, source);
    return d;
}

void HttpModule::beginFrame() {
    for (auto& [d, why] : refused_) {
        d->done_ = true;
        d->error_ = why;
    }
    refused_.clear();
    advanceTransfers();
}

std::string HttpModule::serve(const std::filesystem::path& dir, int port) {
    server_.reset();
    auto s = std::make_unique<LoopbackServer>(dir, port);
    if (!s->ok()) return {};
    server_ = std::move(s);
    return server_->baseUrl();
}

}  // namespace http
