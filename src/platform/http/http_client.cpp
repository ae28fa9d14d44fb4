// The desktop back end: libcurl's multi interface, advanced from the client's frame phase. The library
// is opened with dlopen at the first transfer, not linked: loading it and its dependencies (TLS,
// Kerberos, LDAP) was a third of the game's start-up, which most runs do not need.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/engine/log.h"
#include "platform/http/transport.h"

namespace http {

namespace {

// The libcurl functions the back end calls, found in the opened library.
struct CurlLibrary {
    // decltype takes the signature from curl's header without referring to the symbol, so the
    // program needs no link to libcurl. A member stays null when the library lacks the function;
    // `missing` is then set and the transport calls none of them.
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_add_handle) multiAdd = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemove = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_poll) multiPoll = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_setopt) setopt = nullptr;
    decltype(&::curl_easy_getinfo) getinfo = nullptr;
    decltype(&::curl_easy_strerror) strerror = nullptr;
    decltype(&::curl_easy_header) header = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
    /// Empty once loaded; else why it is not.
    std::string missing;
};

// `out` is overwritten even when the look-up fails, and `missing` keeps the first failure alone:
// without curl_easy_header and curl_slist_append it reads "no curl_easy_header".
template <class F>
bool find(void* library, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    if (!out && missing.empty()) missing = std::string("no ") + name;
    return out != nullptr;
}

// Opened once per process and never closed: a resolver thread a quick exit left running may still be
// inside it.
const CurlLibrary& curlLibrary(const std::string& soname) {
    static std::map<std::string, CurlLibrary> opened;
    static std::mutex guard;
    // The lock covers the loading too, so a second caller waits for a filled entry instead of
    // seeing half the pointers.
    std::lock_guard<std::mutex> lock(guard);
    // A failed load is remembered as well: later calls get the same `missing` text, with no second
    // dlopen and no second warning.
    if (auto it = opened.find(soname); it != opened.end()) return it->second;
    // A std::map never moves its elements, so this reference, which transports keep as a pointer,
    // stays valid when another soname is added.
    CurlLibrary& c = opened[soname];
    // RTLD_NOW makes an unresolvable function fail here rather than at a call in mid-transfer.
    // RTLD_LOCAL keeps libcurl's symbols from serving libraries loaded later.
    void* library = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        c.missing = why ? why : "cannot be opened";
    } else {
        std::string& m = c.missing;
        find(library, "curl_global_init", c.globalInit, m);
        find(library, "curl_multi_init", c.multiInit, m);
        find(library, "curl_multi_cleanup", c.multiCleanup, m);
        find(library, "curl_multi_add_handle", c.multiAdd, m);
        find(library, "curl_multi_remove_handle", c.multiRemove, m);
        find(library, "curl_multi_perform", c.multiPerform, m);
        find(library, "curl_multi_poll", c.multiPoll, m);
        find(library, "curl_multi_info_read", c.multiInfoRead, m);
        find(library, "curl_easy_init", c.easyInit, m);
        find(library, "curl_easy_cleanup", c.easyCleanup, m);
        find(library, "curl_easy_setopt", c.setopt, m);
        find(library, "curl_easy_getinfo", c.getinfo, m);
        find(library, "curl_easy_strerror", c.strerror, m);
        find(library, "curl_easy_header", c.header, m);
        find(library, "curl_slist_append", c.slistAppend, m);
        find(library, "curl_slist_free_all", c.slistFreeAll, m);
        // Global initialisation runs only when every function was found; its failure marks the
        // library unusable, just as a missing function does.
        if (m.empty() && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) m = "curl_global_init failed";
    }
    if (!c.missing.empty())
        engine::Log::warning("http: " + soname + " could not be loaded (" + c.missing +
                             "); downloads fail and the game plays offline");
    return c;
}

// Runs all transfers on one multi handle, on the thread that calls poll. A transfer waits in
// `active_` until libcurl reports its end, then its callback and result pass through `ended_` to
// callEnded. Nothing is loaded until the first start.
class CurlTransport final : public Transport {
  public:
    explicit CurlTransport(std::string soname) : soname_(std::move(soname)) {}

    // Each easy handle leaves the multi handle before either is cleaned up, the order libcurl asks
    // for. Callbacks of unfinished transfers are dropped, not called.
    ~CurlTransport() override {
        if (!curl_ || !multi_) return;
        for (auto& t : active_) {
            curl_->multiRemove(multi_, t->easy);
            close(*t);
        }
        curl_->multiCleanup(multi_);
    }

    // Never calls `done` itself: even without a library the failure is queued, so the caller gets
    // its answer from poll like any other.
    void start(TransferRequest request, Done done) override {
        if (!curl_) curl_ = &curlLibrary(soname_);
        if (!curl_->missing.empty()) {
            TransferResult failed;
            failed.error = "libcurl is not available (" + curl_->missing + ")";
            ended_.emplace_back(std::move(done), std::move(failed));
            return;
        }
        if (!multi_) multi_ = curl_->multiInit();
        auto t = std::make_unique<Transfer>();
        t->done = std::move(done);
        t->maxBytes = request.limits.maxBytes;
        t->easy = curl_->easyInit();
        configure(*t, request);
        curl_->multiAdd(multi_, t->easy);
        active_.push_back(std::move(t));
    }

    // Advances the transfers and delivers what ended. With `waitMs` above 0 it may block that
    // long, but only if nothing finished in the first step; activity on a socket ends the wait
    // early.
    void poll(int waitMs) override {
        // Comes before the empty check because failures queued by start have no active transfer.
        // Past that check, `curl_` and `multi_` are known to be set.
        callEnded();
        if (active_.empty()) return;
        int running = 0;
        curl_->multiPerform(multi_, &running);
        if (collect() == 0 && waitMs > 0) {
            curl_->multiPoll(multi_, nullptr, 0, waitMs, nullptr);
            curl_->multiPerform(multi_, &running);
            collect();
        }
        callEnded();
    }

  private:
    // Held by unique_ptr because libcurl keeps raw pointers to it (the write target and
    // `errorText`): its address must not change when `active_` grows or erases.
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        Done done;
        std::string body;
        bool tooLarge = false;
        std::size_t maxBytes = 0;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    // A body of exactly `maxBytes` passes. With a limit of 100 and 90 bytes held, a chunk of 20 is
    // refused whole, and `tooLarge` lets resultOf tell this from other write errors.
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

    // setopt is variadic and reached through a pointer, so nothing converts its arguments: each
    // must already have the type libcurl reads, hence 1L and the curl_off_t cast.
    void configure(Transfer& t, const TransferRequest& request) {
        CURL* e = t.easy;
        const Limits& limits = request.limits;
        curl_->setopt(e, CURLOPT_URL, request.url.c_str());
        curl_->setopt(e, CURLOPT_PROTOCOLS_STR, request.allowFile ? "http,https,file" : "http,https");
        // A bundled request may name a file itself, but no redirect may lead to one.
        curl_->setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_->setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_->setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
        curl_->setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_->setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        // Stops a response whose announced size is over the limit before its body arrives; onBody
        // counts the bytes for those that announce none.
        curl_->setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_->setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A transfer given up while its name is still being resolved does not wait for the resolver
        // thread: the end of a run never waits on a slow DNS server.
        curl_->setopt(e, CURLOPT_QUICK_EXIT, 1L);
        // Keeps loopback requests direct even when the environment sets a proxy.
        curl_->setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_->setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransport::onBody);
        curl_->setopt(e, CURLOPT_WRITEDATA, &t);
        curl_->setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_->setopt(e, CURLOPT_USERAGENT, "mission120/" M120_VERSION);
        if (!request.ifNoneMatch.empty())
            t.headers = curl_->slistAppend(t.headers, ("If-None-Match: " + request.ifNoneMatch).c_str());
        if (!request.ifModifiedSince.empty())
            t.headers =
                curl_->slistAppend(t.headers, ("If-Modified-Since: " + request.ifModifiedSince).c_str());
        // libcurl does not copy this list, so it has to live as long as the easy handle; close
        // frees it after the handle.
        if (t.headers) curl_->setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }

    // Index 0 takes the first header of that name and request -1 the last response, so after
    // redirects the value belongs to the final answer. It is copied out because libcurl may reuse
    // the storage at the next call.
    std::string headerOf(CURL* easy, const char* name) {
        curl_header* h = nullptr;
        if (curl_->header(easy, name, 0, CURLH_HEADER, -1, &h) != CURLHE_OK || !h || !h->value) return {};
        return h->value;
    }

    // Must run before close, since the status and headers are read from the easy handle. HTTP
    // errors such as 404 are CURLE_OK here and keep their status for the client to judge; a file
    // URL has status 0.
    TransferResult resultOf(Transfer& t, CURLcode code) {
        TransferResult r;
        if (code != CURLE_OK) {
            if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                r.error = "response larger than " + std::to_string(t.maxBytes) + " bytes";
            else
                r.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_->strerror(code));
            return r;
        }
        curl_->getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(t.body);
        r.etag = headerOf(t.easy, "ETag");
        r.lastModified = headerOf(t.easy, "Last-Modified");
        return r;
    }

    void close(Transfer& t) {
        curl_->easyCleanup(t.easy);
        if (t.headers) curl_->slistFreeAll(t.headers);
    }

    // Moves finished transfers to the ended list; returns how many.
    int collect() {
        int finished = 0;
        int queued = 0;
        while (CURLMsg* msg = curl_->multiInfoRead(multi_, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(active_.begin(), active_.end(),
                                   [&](const auto& t) { return t->easy == msg->easy_handle; });
            if (it == active_.end()) continue;
            // Copied first, because `msg` is no longer valid once the handle is removed from the
            // multi handle.
            const CURLcode code = msg->data.result;
            ended_.emplace_back(std::move((*it)->done), resultOf(**it, code));
            curl_->multiRemove(multi_, (*it)->easy);
            close(**it);
            active_.erase(it);
            ++finished;
        }
        return finished;
    }

    // The callbacks run last, so one that starts a new transfer meets a consistent list.
    void callEnded() {
        // Taken into a local list because a callback may call start, which can append to `ended_`;
        // such an entry waits for the next callEnded.
        auto ended = std::move(ended_);
        ended_.clear();
        for (auto& [done, result] : ended) done(std::move(result));
    }

    std::string soname_;
    // Null until the first start; points into the process-wide table and is not owned.
    const CurlLibrary* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> active_;
    std::vector<std::pair<Done, TransferResult>> ended_;
};

}  // namespace

std::unique_ptr<Transport> makeCurlTransport(std::string library) {
    return std::make_unique<CurlTransport>(std::move(library));
}

// The browser back end defines this same function, so a build links one of the two.
std::unique_ptr<Transport> makeSystemTransport() {
    return makeCurlTransport();
}

}  // namespace http
