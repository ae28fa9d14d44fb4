#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/http.h"

namespace http {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Why a URL is refused, or empty when the client takes it.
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

}  // namespace

std::shared_ptr<const engine::RawImage::Pixels> Download::image() const {
    if (decoded_) return image_;
    decoded_ = true;
    if (!done_ || !error_.empty()) return image_;
    image_ = engine::decodePicture(body_, maxImageSide_);
    return image_;
}

struct HttpModule::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        DownloadRef download;
        std::string body;
        bool tooLarge = false;
        std::size_t maxBytes = 0;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> active;
    std::vector<std::pair<DownloadRef, std::string>> refused;

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        if (t->body.size() + n > t->maxBytes) {
            t->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    void finish(Transfer& t, CURLcode code) {
        Download& d = *t.download;
        d.done_ = true;
        if (code != CURLE_OK) {
            if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                d.error_ = "response larger than " + std::to_string(t.maxBytes) + " bytes";
            else
                d.error_ = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
            return;
        }
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        d.status_ = status;
        if (status >= 400) {
            d.error_ = "HTTP " + std::to_string(status);
            return;
        }
        d.body_ = std::move(t.body);
    }

    void collect() {
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active.begin(), active.end(),
                                   [&](const auto& t) { return t->easy == msg->easy_handle; });
            if (it == active.end()) continue;
            finish(**it, msg->data.result);
            curl_multi_remove_handle(multi, (*it)->easy);
            curl_easy_cleanup((*it)->easy);
            active.erase(it);
        }
    }
};

// libcurl (and the TLS library under it) is set up at the first transfer: most runs, and every
// headless start, make none.
HttpModule::HttpModule(engine::World& world, Limits limits)
    : world_(world), limits_(limits), impl_(std::make_unique<Impl>()) {}

HttpModule::~HttpModule() {
    for (auto& t : impl_->active) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpModule& HttpModule::of(engine::World& world) {
    HttpModule* m = world.module<HttpModule>();
    if (!m) m = world.addModule(std::make_unique<HttpModule>(world));
    return *m;
}

std::size_t HttpModule::inFlight() const {
    return impl_->active.size() + impl_->refused.size();
}

DownloadRef HttpModule::get(const std::string& url, Source source) {
    auto d = std::make_shared<Download>();
    d->url_ = url;
    d->maxImageSide_ = limits_.maxImageSide;
    if (std::string why = refusal(url, source); !why.empty()) {
        impl_->refused.emplace_back(d, std::move(why));
        return d;
    }
    if (!impl_->multi) {
        initCurlOnce();
        impl_->multi = curl_multi_init();
    }
    auto t = std::make_unique<Impl::Transfer>();
    t->download = d;
    t->maxBytes = limits_.maxBytes;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, source == Source::Bundled ? "http,https,file" : "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "mission120/" M120_VERSION);
    curl_multi_add_handle(impl_->multi, e);
    impl_->active.push_back(std::move(t));
    return d;
}

void HttpModule::beginFrame() {
    for (auto& [d, why] : impl_->refused) {
        d->done_ = true;
        d->error_ = why;
    }
    impl_->refused.clear();
    const bool lockstep = world_.app().headless();
    while (!impl_->active.empty()) {
        int running = 0;
        curl_multi_perform(impl_->multi, &running);
        impl_->collect();
        if (!lockstep || impl_->active.empty()) break;
        // Every transfer has a total time-out, so this wait ends.
        curl_multi_poll(impl_->multi, nullptr, 0, 50, nullptr);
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
