#include "platform/http.h"

// A page cannot listen for connections: in the browser the loopback server never binds, so `serve`
// answers with no base URL and the scenarios that need one say so.
namespace http {

struct LoopbackServer::State {};

LoopbackServer::LoopbackServer(std::filesystem::path dir, int port) : dir_(std::move(dir)), port_(port) {}

LoopbackServer::~LoopbackServer() = default;

std::string LoopbackServer::baseUrl() const {
    return {};
}

void LoopbackServer::setFailStatus(int) {}

int LoopbackServer::requests() const {
    return 0;
}

int LoopbackServer::notModified() const {
    return 0;
}

void LoopbackServer::run() {}

}  // namespace http
