#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/http.h"

namespace http {

namespace {

// Checked before each read of at most 2048 bytes, so a request can reach 16383 + 2048 = 18431
// bytes.
constexpr std::size_t kMaxRequestBytes = 16 * 1024;

// send may take part of the data, hence the loop. MSG_NOSIGNAL turns a connection the client
// closed into an error return instead of a SIGPIPE that would end the process; the rest is then
// dropped.
void sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

std::string reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// `headers` must be whole lines, each ending in CR LF, because the Connection line follows
// directly.
void respond(int fd, int status, const std::string& body, const std::string& headers = {}) {
    std::ostringstream head;
    head << "HTTP/1.0 " << status << ' ' << reason(status) << "\r\nContent-Length: " << body.size() << "\r\n"
         << headers << "Connection: close\r\n\r\n";
    sendAll(fd, head.str() + body);
}

// A tag that changes whenever the served text does.
std::string etagOf(const std::string& body) {
    std::uint64_t h = 1469598103934665603ull;
    // Read as unsigned char so that bytes above 0x7F are not sign-extended into the upper bits.
    // The multiplication wraps, which is defined for unsigned types.
    for (unsigned char c : body) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return "\"" + std::to_string(h) + "\"";
}

// The value of a request header (the name matched without regard to case), or empty.
std::string headerValue(const std::string& request, const std::string& name) {
    std::string lower = request;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The leading line break ties the name to the start of a line, so "X-If-None-Match" does not
    // match. Lowering keeps the length, so offsets found in `lower` hold in `request`, whose value
    // keeps its case.
    std::string key = "\r\n" + name + ":";
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find(key);
    if (at == std::string::npos) return {};
    const std::size_t start = request.find_first_not_of(' ', at + key.size());
    const std::size_t end = request.find("\r\n", start);
    return request.substr(start, end - start);
}

// The file clock may count from another epoch, so the time is carried over by its distance from
// now: a file written 60 s ago becomes the system time less 60 s.
std::string httpDate(std::filesystem::file_time_type when) {
    const auto system = std::chrono::time_point_cast<std::chrono::seconds>(
        when - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

// The file a request path names inside `dir`, or empty when it names none or leaves the folder.
std::filesystem::path fileFor(const std::filesystem::path& dir, std::string path) {
    if (auto q = path.find_first_of("?#"); q != std::string::npos) path.resize(q);
    if (path.empty() || path[0] != '/') return {};
    std::filesystem::path rel = std::filesystem::path(path.substr(1)).lexically_normal();
    // "/a/../../x" normalizes to "../x" and is refused, "/" leaves nothing, and "//etc" leaves the
    // absolute "/etc", which would replace `dir` when joined.
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return {};
    std::error_code ec;
    // Resolves symbolic links, so a link inside the folder that points outside is caught below:
    // from root /srv/a, /srv/b/x is "../b/x".
    const auto root = std::filesystem::weakly_canonical(dir, ec);
    const auto full = std::filesystem::weakly_canonical(dir / rel, ec);
    if (ec) return {};
    const auto inside = full.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") return {};
    if (!std::filesystem::is_regular_file(full, ec)) return {};
    return full;
}

}  // namespace

// The owner writes `stop` and `failStatus`, the server thread the two counters. A `failStatus` of
// 0 means normal answers.
struct LoopbackServer::State {
    std::atomic<bool> stop{false};
    std::atomic<int> failStatus{0};
    std::atomic<int> requests{0};
    std::atomic<int> notModified{0};
    std::thread thread;
};

LoopbackServer::LoopbackServer(std::filesystem::path dir, int port)
    : dir_(std::move(dir)), state_(std::make_unique<State>()) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads back which one.
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    // Both members are set before the thread starts, since run reads them without a lock.
    fd_ = fd;
    port_ = ntohs(addr.sin_port);
    state_->thread = std::thread([this] { run(); });
}

// The socket is closed after the join, because run still polls it until it sees `stop`.
LoopbackServer::~LoopbackServer() {
    state_->stop = true;
    if (state_->thread.joinable()) state_->thread.join();
    if (fd_ >= 0) ::close(fd_);
}

std::string LoopbackServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::setFailStatus(int status) {
    state_->failStatus = status;
}

int LoopbackServer::requests() const {
    return state_->requests;
}

int LoopbackServer::notModified() const {
    return state_->notModified;
}

void LoopbackServer::run() {
    while (!state_->stop) {
        pollfd p{fd_, POLLIN, 0};
        // The 20 ms limit is what lets an idle server notice `stop`.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Limits each recv to 2 s, so a silent client cannot hold the only thread for good.
        timeval timeout{2, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        // Counted before the answer, so a client that has its response finds itself included,
        // forced failures too.
        ++state_->requests;
        std::istringstream line(request.substr(0, request.find("\r\n")));
        std::string method, path;
        line >> method >> path;
        // A forced status comes before any look at the method or path.
        if (const int fail = state_->failStatus; fail != 0) {
            respond(client, fail, "");
        } else if (method != "GET") {
            respond(client, 400, "");
        } else if (const auto file = fileFor(dir_, path); file.empty()) {
            respond(client, 404, "");
        } else {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream read;
            read << in.rdbuf();
            std::string body = read.str();
            // A feed names pictures on this same server, whatever port it got.
            if (file.extension() == ".xml")
                for (std::size_t at; (at = body.find("${http}")) != std::string::npos;)
                    body.replace(at, 7, baseUrl());
            // Computed after the replacement, so a feed holding the placeholder gets another tag
            // on another port.
            const std::string etag = etagOf(body);
            std::error_code ec;
            const std::string validators = "ETag: " + etag + "\r\nLast-Modified: " +
                                           httpDate(std::filesystem::last_write_time(file, ec)) + "\r\n";
            // The whole header must equal the tag, quotes included; a list of tags gets the full
            // body.
            if (headerValue(request, "If-None-Match") == etag) {
                ++state_->notModified;
                respond(client, 304, "", validators);
            } else {
                respond(client, 200, body, validators);
            }
        }
        ::close(client);
    }
}

}  // namespace http
