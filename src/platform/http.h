#pragma once
// HTTP GET downloads, advanced at the start of every frame on the main thread (libcurl's multi
// interface on the desktop, the browser's fetch in the web face), so routines waiting on a download
// resume on the main loop. A loopback file server serves
// scenarios and tests.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/render/picture_decode.h"

namespace http {

/// Bounds that every transfer keeps.
struct Limits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 20000;
    /// A body larger than this ends the transfer with an error.
    std::size_t maxBytes = 8u << 20;
    long maxRedirects = 5;
    /// Pictures wider or taller than this are not decoded.
    int maxImageSide = engine::kMaxPictureSide;
};

/// Which URL schemes a download accepts. Links read from downloaded content are Web only.
enum class Source { Web, Bundled };

/// One GET transfer, shared by the client and whoever waits for it. All of it is read on the main
/// thread; it changes only in the client's frame phase.
class Download {
  public:
    const std::string& url() const { return url_; }
    /// Finished, with or without an error.
    bool isDone() const { return done_; }
    /// Empty when the transfer succeeded; otherwise what went wrong ("HTTP 404", a curl message).
    const std::string& error() const { return error_; }
    /// 0 until the body has fully arrived with a success status, then exactly 1.
    float progress() const { return done_ && error_.empty() ? 1.0f : 0.0f; }
    long status() const { return status_; }
    /// The body as text (empty after an error).
    const std::string& text() const { return body_; }
    /// The body decoded as a picture by engine::decodePicture, or null when it is not one, is larger
    /// than the limit, or the download failed. Decoded once, on first use.
    std::shared_ptr<const engine::RawImage::Pixels> image() const;

  private:
    friend class HttpModule;
    std::string url_;
    bool done_ = false;
    std::string error_;
    long status_ = 0;
    std::string body_;
    int maxImageSide_ = engine::kMaxPictureSide;
    mutable bool decoded_ = false;
    mutable std::shared_ptr<const engine::RawImage::Pixels> image_;
};

using DownloadRef = std::shared_ptr<Download>;

/// A routine awaits a download with `co_await http::done(d)`: it resumes in the first frame after the
/// transfer finished.
inline engine::WaitUntil done(DownloadRef d) {
    return engine::waitUntil([d = std::move(d)] { return !d || d->isDone(); });
}

class LoopbackServer;

/// The world's HTTP client, a frame module. Headless worlds run in lockstep: each frame's HTTP phase
/// waits until every transfer in flight has finished (within its time-outs), so a download started in
/// one frame is done in the next and scenarios replay exactly.
class HttpModule : public engine::EngineModule {
  public:
    explicit HttpModule(engine::World& world, Limits limits = {});
    ~HttpModule() override;

    /// The world's client, added to the world when it has none yet.
    static HttpModule& of(engine::World& world);

    /// Starts a GET of `url`. A URL the client refuses (scheme, spaces, control characters) gives a
    /// download that finishes with an error in the next HTTP phase.
    DownloadRef get(const std::string& url, Source source = Source::Web);

    void beginFrame() override;

    const Limits& limits() const { return limits_; }
    std::size_t inFlight() const;

    /// Scenarios and tests: serve `dir` on loopback (port 0 picks a free one). Returns the base URL,
    /// or an empty string when the port cannot be bound.
    std::string serve(const std::filesystem::path& dir, int port = 0);
    /// The served server, or null.
    LoopbackServer* server() const { return server_.get(); }

  private:
    // The back end's part: libcurl's (http/http_client.cpp) or the browser's fetch
    // (http/http_client_web.cpp). `startTransfer` gets a URL the client takes; `advanceTransfers` is
    // the frame's HTTP phase after the refusals have finished.
    void startTransfer(const DownloadRef& d, Source source);
    void advanceTransfers();
    std::size_t transfersInFlight() const;

    struct Impl;
    engine::World& world_;
    Limits limits_;
    std::unique_ptr<Impl> impl_;
    std::vector<std::pair<DownloadRef, std::string>> refused_;
    std::unique_ptr<LoopbackServer> server_;
};

/// A small HTTP/1.0 server on 127.0.0.1 that serves the files under one folder from a thread of its
/// own. Paths that leave the folder are refused. In .xml files "${http}" reads as the server's base URL.
class LoopbackServer {
  public:
    /// Binds and starts serving; `ok()` tells whether it could bind.
    LoopbackServer(std::filesystem::path dir, int port = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return fd_ >= 0; }
    int port() const { return port_; }
    /// "http://127.0.0.1:PORT".
    std::string baseUrl() const;
    /// From now on every request is answered with this status and an empty body; 0 serves files again.
    void setFailStatus(int status);
    /// Requests answered so far.
    int requests() const;

  private:
    struct State;
    void run();
    std::filesystem::path dir_;
    int fd_ = -1;
    int port_ = 0;
    std::unique_ptr<State> state_;
};

}  // namespace http

namespace engine {
/// A download as a field: its URL and state; downloads are started in code only.
template <>
struct FieldCodec<http::DownloadRef> : PlainCodec {
    static constexpr const char* kKind = "download";
    static void read(const Json& j, http::DownloadRef& out, LoadContext& ctx) {
        if (!json::isNull(j)) {
            ctx.fail("a download is started at run time; only null can be set");
            return;
        }
        out.reset();
    }
    static void write(const http::DownloadRef& d, Json& out) {
        if (!d) return json::setNull(out);
        json::setObject(out);
        json::setString(json::member(out, "url"), d->url());
        json::setBool(json::member(out, "done"), d->isDone());
        json::setString(json::member(out, "error"), d->error());
    }
};
}  // namespace engine
