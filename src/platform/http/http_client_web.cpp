#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/http/transport.h"

// The browser's back end: each GET is one emscripten_fetch, which the browser carries out between
// frames. Its callbacks only note what arrived; poll hands it to the client, so a Download changes in
// the HTTP phase alone, as on the desktop. The browser follows redirects and keeps its own HTTP cache,
// and never blocks the frame: no frame waits here, headless or not.
namespace http {

namespace {

class FetchTransport final : public Transport {
  public:
    ~FetchTransport() override {
        // Closing a transfer in flight calls its error callback at once, while the transfer still exists.
        for (auto& t : active_)
            if (t->fetch) emscripten_fetch_close(t->fetch);
    }

    void start(TransferRequest request, Done done) override {
        auto t = std::make_unique<Transfer>();
        t->done = std::move(done);
        t->maxBytes = request.limits.maxBytes;
        // Name, value, ..., then null: kept alive with the transfer.
        if (!request.ifNoneMatch.empty())
            t->headerText.insert(t->headerText.end(), {"If-None-Match", request.ifNoneMatch});
        if (!request.ifModifiedSince.empty())
            t->headerText.insert(t->headerText.end(), {"If-Modified-Since", request.ifModifiedSince});
        for (const std::string& h : t->headerText) t->headers.push_back(h.c_str());
        t->headers.push_back(nullptr);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(request.limits.totalTimeoutMs);
        attr.requestHeaders = t->headers.data();
        attr.userData = t.get();
        attr.onsuccess = &FetchTransport::arrived;
        attr.onerror = &FetchTransport::failed;
        attr.onprogress = &FetchTransport::progressed;
        t->fetch = emscripten_fetch(&attr, request.url.c_str());
        active_.push_back(std::move(t));
    }

    void poll(int) override {
        std::vector<std::pair<Done, TransferResult>> ended;
        for (auto& t : active_) {
            if (!t->finished && !t->tooLarge) continue;
            // A body past the limit is not waited for: closing aborts it.
            if (t->fetch) emscripten_fetch_close(t->fetch);
            t->fetch = nullptr;
            ended.emplace_back(std::move(t->done), resultOf(*t));
        }
        std::erase_if(active_, [](const auto& t) { return t->fetch == nullptr; });
        for (auto& [done, result] : ended) done(std::move(result));
    }

    bool canWait() const override { return false; }

  private:
    struct Transfer {
        emscripten_fetch_t* fetch = nullptr;
        Done done;
        std::size_t maxBytes = 0;
        bool finished = false;
        bool tooLarge = false;
        long status = 0;
        std::string statusText;
        std::string body;
        std::vector<std::string> headerText;
        std::vector<const char*> headers;
    };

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

    static TransferResult resultOf(Transfer& t) {
        TransferResult r;
        if (t.tooLarge) {
            r.error = "response larger than " + std::to_string(t.maxBytes) + " bytes";
            return r;
        }
        if (t.status == 0 || t.status == static_cast<unsigned short>(-1)) {
            // The browser tells a page no more than that the request failed (refused, time-out, CORS).
            r.error = t.statusText.empty() ? std::string("the request failed") : t.statusText;
            return r;
        }
        r.status = t.status;
        r.body = std::move(t.body);
        return r;
    }

    std::vector<std::unique_ptr<Transfer>> active_;
};

}  // namespace

std::unique_ptr<Transport> makeSystemTransport() {
    return std::make_unique<FetchTransport>();
}

}  // namespace http
