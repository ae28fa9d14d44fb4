#pragma once
// What the HTTP client asks of a back end: start GET transfers, move them on without blocking, and
// hand each result back on the main thread. The desktop's is libcurl (http_client.cpp), the web face's
// the browser's fetch (http_client_web.cpp); the rules (schemes, the shared and cached downloads,
// which transfers hold a headless frame) stay in the client (download.cpp).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/http.h"

namespace http {

struct TransferRequest {
    std::string url;
    /// file:// is taken too (bundled content); http and https always.
    bool allowFile = false;
    Limits limits;
    /// The validators of a cached copy, sent as If-None-Match and If-Modified-Since; empty: not sent.
    std::string ifNoneMatch;
    std::string ifModifiedSince;
};

struct TransferResult {
    /// Empty when a response arrived (any status); else why none did.
    std::string error;
    long status = 0;
    std::string body;
    /// The response's ETag and Last-Modified headers, empty when it has none.
    std::string etag;
    std::string lastModified;
};

class Transport {
  public:
    using Done = std::function<void(TransferResult)>;
    virtual ~Transport() = default;
    /// Starts a transfer; `done` is called from a later poll, on the main thread, once it has ended.
    virtual void start(TransferRequest request, Done done) = 0;
    /// Moves the transfers on and calls the `done` of those that ended; with `waitMs` above 0 it may
    /// wait that long for one of them to make progress.
    virtual void poll(int waitMs) = 0;
    /// False for a back end whose transfers move only between frames (the browser's): no frame may
    /// wait on it.
    virtual bool canWait() const { return true; }
};

/// The face's own back end: libcurl on the desktop, the browser's fetch in the web face.
std::unique_ptr<Transport> makeSystemTransport();

/// libcurl's multi interface, the library (`library`, a soname) loaded with dlopen at the first
/// transfer, so a start that fetches nothing never loads it or the TLS stack under it. When it cannot
/// be loaded one warning says so, every transfer ends with that error and the game plays offline.
std::unique_ptr<Transport> makeCurlTransport(std::string library = "libcurl.so.4");

}  // namespace http
