#pragma once
// HTTP GET downloads, advanced at the start of every frame on the main thread, so routines waiting on
// a download resume on the main loop. A back end (http/transport.h: libcurl on the desktop, loaded at
// the first request; the browser's fetch in the web face) moves the bytes; this client keeps the
// rules: schemes, limits, the downloads a scene shares, the download cache with its conditional
// requests, and which transfers may hold a headless frame. A loopback file server serves scenarios
// and tests.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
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

/// Why the client refuses `url` from `source` (a space or control character, no host, a scheme it
/// does not take), or empty when it takes it. Every back end applies it before a transfer starts, and
/// the command line and scenarios to a feed's base URL before anything runs.
std::string refusal(const std::string& url, Source source = Source::Web);

/// How a GET may be answered by what was fetched before.
struct Reuse {
    /// Every GET of the same URL between two scene loads shares one transfer and its result (the
    /// menu's overlay, banner and icon read one feed, however often they fetch it).
    bool thisScene = false;
    /// An http or https body is kept in the download cache (see setCacheDir) and asked for again only
    /// as "has it changed?" (If-None-Match, If-Modified-Since): a 304 answer serves the kept copy.
    bool cached = false;
};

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
    /// The server said the cached copy is still good (304): the body is that copy.
    bool fromCache() const { return fromCache_; }

  private:
    friend class HttpModule;
    std::string url_;
    bool done_ = false;
    bool fromCache_ = false;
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
class Transport;

/// The download cache folder of a player's game: $XDG_CACHE_HOME/mission120/http (or ~/.cache/...).
std::filesystem::path defaultCacheDir();

/// The world's HTTP client, a frame module. Headless worlds wait, frame by frame, only for transfers
/// to this machine (loopback hosts and file URLs: the servers scenarios and tests start), so such a
/// download started in one frame is done in the next and scenarios replay exactly. A transfer to any
/// other host never holds a frame: names are resolved on the back end's own thread, and a run may end
/// while a look-up is still going.
class HttpModule : public engine::EngineModule {
  public:
    /// The face's own back end (makeSystemTransport).
    explicit HttpModule(engine::World& world, Limits limits = {});
    /// Another back end (a test's).
    HttpModule(engine::World& world, Limits limits, std::unique_ptr<Transport> transport);
    ~HttpModule() override;

    /// The world's client, added to the world when it has none yet.
    static HttpModule& of(engine::World& world);

    /// Starts a GET of `url`, or answers it from what `reuse` allows. A URL the client refuses (scheme,
    /// spaces, control characters) gives a download that finishes with an error in the next HTTP
    /// phase.
    DownloadRef get(const std::string& url, Source source = Source::Web, Reuse reuse = {});

    /// Keeps cached bodies in `dir` (created when first needed); empty (the default) keeps none.
    void setCacheDir(std::filesystem::path dir);

    void beginFrame() override;
    void sceneUnloaded() override;

    const Limits& limits() const { return limits_; }
    std::size_t inFlight() const;

    /// Scenarios and tests: serve `dir` on loopback (port 0 picks a free one). Returns the base URL,
    /// or an empty string when the port cannot be bound.
    std::string serve(const std::filesystem::path& dir, int port = 0);
    /// The served server, or null.
    LoopbackServer* server() const { return server_.get(); }

  private:
    struct Impl;
    engine::World& world_;
    Limits limits_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<LoopbackServer> server_;
};

/// A small HTTP/1.0 server on 127.0.0.1 that serves the files under one folder from a thread of its
/// own. Paths that leave the folder are refused. In .xml files "${http}" reads as the server's base URL.
/// Every file is served with an ETag and a Last-Modified date; a request whose If-None-Match holds
/// the file's ETag is answered 304 without a body.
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
    /// Of those, the ones answered 304 Not Modified.
    int notModified() const;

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
