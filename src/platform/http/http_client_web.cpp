#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/http.h"

// The browser's HTTP client: each GET is one emscripten_fetch, which the browser carries out between
// frames. Its callbacks only note what arrived; the module's frame phase hands it to the download, so
// a Download changes in the HTTP phase alone, as on the desktop. The browser follows redirects itself
// and never blocks the frame: even headless worlds do not wait here.
namespace http {

struct HttpModule::Impl {
    struct Transfer {
        emscripten_fetch_t* fetch = nullptr;
        DownloadRef download;
        std::size_t maxBytes = 0;
        bool finished = false;
        bool tooLarge = false;
        long status = 0;
        std::string statusText;
        std::string body;
    };

    std::vector<std::unique_ptr<Transfer>> active;

    static Transfer& of(emscripten_fetch_t* f) { return *static_cast<Transfer*>(f->userData); }

    static void arrived(emscripten_fetch_t* f) {
        Transfer& t = of(f);
        t.finished = true;
        t.status = f->status;
        if (static_cast<std::size_t>(f->numBytes) > t.maxBytes)
            t.tooLarge = true;
        else
            t.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    }

    static void failed(emscripten_fetch_t* f) {
        Transfer& t = of(f);
        t.finished = true;
        t.status = f->status;
        t.statusText = f->statusText;
    }

    static void progressed(emscripten_fetch_t* f) {
        Transfer& t = of(f);
        if (static_cast<std::size_t>(f->totalBytes) > t.maxBytes ||
            static_cast<std::size_t>(f->dataOffset + f->numBytes) > t.maxBytes)
            t.tooLarge = true;
    }

    static void finish(Transfer& t) {
        Download& d = *t.download;
        d.done_ = true;
        d.status_ = t.status;
        if (t.tooLarge) {
            d.error_ = "response larger than " + std::to_string(t.maxBytes) + " bytes";
            return;
        }
        if (t.status >= 400) {
            d.error_ = "HTTP " + std::to_string(t.status);
            return;
        }
        if (t.status == 0 || t.status == static_cast<unsigned short>(-1)) {
            // The browser tells a page no more than that the request failed (refused, time-out, CORS).
            d.error_ = t.statusText.empty() ? std::string("the request failed") : t.statusText;
            d.status_ = 0;
            return;
        }
        d.body_ = std::move(t.body);
    }
};

HttpModule::HttpModule(engine::World& world, Limits limits)
    : world_(world), limits_(limits), impl_(std::make_unique<Impl>()) {}

HttpModule::~HttpModule() {
    // Closing a transfer in flight calls its error callback at once, while the transfer still exists.
    for (auto& t : impl_->active)
        if (t->fetch) emscripten_fetch_close(t->fetch);
}

std::size_t HttpModule::transfersInFlight() const {
    return impl_->active.size();
}

void HttpModule::startTransfer(const DownloadRef& d, Source) {
    auto t = std::make_unique<Impl::Transfer>();
    t->download = d;
    t->maxBytes = limits_.maxBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
    attr.userData = t.get();
    attr.onsuccess = &Impl::arrived;
    attr.onerror = &Impl::failed;
    attr.onprogress = &Impl::progressed;
    t->fetch = emscripten_fetch(&attr, d->url().c_str());
    impl_->active.push_back(std::move(t));
}

void HttpModule::advanceTransfers() {
    auto& active = impl_->active;
    for (auto& t : active) {
        if (!t->finished && !t->tooLarge) continue;
        // A body past the limit is not waited for: closing aborts it.
        if (t->fetch) emscripten_fetch_close(t->fetch);
        t->fetch = nullptr;
        Impl::finish(*t);
    }
    std::erase_if(active, [](const auto& t) { return t->fetch == nullptr; });
}

}  // namespace http
