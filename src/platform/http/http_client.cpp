#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/http.h"

namespace http {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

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

std::size_t HttpModule::transfersInFlight() const {
    return impl_->active.size();
}

void HttpModule::startTransfer(const DownloadRef& d, Source source) {
    const std::string& url = d->url();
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
}

void HttpModule::advanceTransfers() {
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

}  // namespace http
