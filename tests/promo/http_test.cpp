/*
 * Runs the download client against a local server, substitute transports and bare sockets, and
 * puts picture files through the decoder. The Http fixture fills a temporary folder, serves it and
 * keeps the base URL, to which its tests append a file name. A GET hands back a download object at
 * once, and that object is done only after a frame: tw.frames drives the world's own client, while
 * a client built inside a test needs its own beginFrame. The picture file tests call the decoder
 * directly.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/http.h"
#include "platform/http/transport.h"
#include "support/test_world.h"

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the next line runs. An existing file is replaced, as the cache test needs.
void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A PNG of 2×1 pixels: red, then half-transparent blue.
const std::string kPng = [] {
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 0, 255, 128};
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &out, 2, 1, 4, rgba, 8);
    return out;
}();

class Http : public ::testing::Test {
  protected:
    void SetUp() override {
        // The feed and the note both carry the ${http} marker, so the tests can see that the
        // server fills it in for one and not the other.
        write(files / "feed.xml", "<games><game><thumbURL>${http}/pic.png</thumbURL></game></games>");
        write(files / "pic.png", kPng);
        write(files / "note.txt", "not a picture ${http}");
        write(outside / "secret.txt", "secret");
        base = client().serve(files.path());
        ASSERT_FALSE(base.empty());
    }
    http::HttpModule& client() { return http::HttpModule::of(tw.world()); }
    // Downloads in the lockstep world finish in the next frame.
    http::DownloadRef fetch(const std::string& url, http::Source source = http::Source::Web) {
        // A download must not be done before the frame, even when its URL is refused: the Refused
        // tests come through here too, so a result arrives in a frame and not inside get.
        auto d = client().get(url, source);
        EXPECT_FALSE(d->isDone());
        tw.frames(1);
        EXPECT_TRUE(d->isDone());
        return d;
    }

    TestWorld tw;
    TempDir files, outside;
    std::string base;
};

TEST_F(Http, ServesFilesWithTheBaseUrlInFeedsOnly) {
    auto feed = fetch(base + "/feed.xml");
    EXPECT_EQ(feed->error(), "");
    EXPECT_EQ(feed->status(), 200);
    EXPECT_FLOAT_EQ(feed->progress(), 1.0f);
    EXPECT_EQ(feed->text(), "<games><game><thumbURL>" + base + "/pic.png</thumbURL></game></games>");
    EXPECT_EQ(fetch(base + "/note.txt")->text(), "not a picture ${http}");
}

TEST_F(Http, ErrorStatusesAreErrorsWithoutBody) {
    auto missing = fetch(base + "/nothing.xml");
    EXPECT_EQ(missing->error(), "HTTP 404");
    EXPECT_EQ(missing->text(), "");
    EXPECT_FLOAT_EQ(missing->progress(), 0.0f);
    // The fail status replaces the answer even for a file that exists, and it stays in force until
    // it is set back to 0.
    client().server()->setFailStatus(503);
    EXPECT_EQ(fetch(base + "/feed.xml")->error(), "HTTP 503");
    client().server()->setFailStatus(0);
    EXPECT_EQ(fetch(base + "/feed.xml")->error(), "");
}

TEST_F(Http, DecodesPicturesAndNothingElse) {
    auto pic = fetch(base + "/pic.png");
    auto image = pic->image();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 2);
    ASSERT_EQ(image->height, 1);
    // Each pixel takes 4 bytes, so red fills bytes 0 to 3 and blue bytes 4 to 7; byte 7 is the
    // alpha of 128 written into kPng.
    EXPECT_EQ(std::vector<unsigned char>(image->rgba.begin(), image->rgba.begin() + 4),
              (std::vector<unsigned char>{255, 0, 0, 255}));
    EXPECT_EQ(image->rgba[7], 128);
    EXPECT_FALSE(fetch(base + "/note.txt")->image());
    EXPECT_FALSE(fetch(base + "/nothing.png")->image());
}

TEST_F(Http, SizeAndPictureLimitsHold) {
    http::Limits small;
    // The three opening tags of the feed alone take 7 + 6 + 10 = 23 bytes, so the feed is over
    // this limit whatever the base URL is.
    small.maxBytes = 16;
    small.maxImageSide = 1;
    http::HttpModule bounded(tw.world(), small);
    auto big = bounded.get(base + "/feed.xml");
    auto pic = bounded.get(base + "/pic.png");
    bounded.beginFrame();
    ASSERT_TRUE(big->isDone());
    EXPECT_EQ(big->error(), "response larger than 16 bytes");
    EXPECT_EQ(big->text(), "");
    // Only the side limit is set, so the transfer itself succeeds. The picture is 2 pixels wide
    // against a limit of 1, and that shows as a missing image with no error text.
    http::Limits pictures;
    pictures.maxImageSide = 1;
    http::HttpModule narrow(tw.world(), pictures);
    auto wide = narrow.get(base + "/pic.png");
    narrow.beginFrame();
    EXPECT_EQ(wide->error(), "");
    EXPECT_FALSE(wide->image());
}

// A back end whose transfers end only when the client has waited on them a few times, and which
// counts those waits: a frame that waits is a frame that a transfer held.
class SlowTransport : public http::Transport {
  public:
    void start(http::TransferRequest request, Done done) override {
        urls.push_back(request.url);
        pending.push_back(std::move(done));
    }
    void poll(int waitMs) override {
        // A poll that may not wait returns before the counter is touched, so waits counts blocking
        // polls only. Blocking polls 1 and 2 end nothing; the third brings waits to 3 and ends all
        // that is pending.
        if (waitMs <= 0 || ++waits < 3) return;
        // The callbacks are moved out before they run, so one that starts another transfer adds to
        // the emptied list and not to the one being looped over.
        auto ended = std::move(pending);
        pending.clear();
        for (auto& done : ended) done(http::TransferResult{"", 200, "answered", "", ""});
    }
    int waits = 0;
    std::vector<std::string> urls;
    std::vector<Done> pending;
};

struct HoldCase {
    const char* url;
    bool holdsTheFrame;
};
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.url;
}

class HeadlessFrames : public ::testing::TestWithParam<HoldCase> {};

// Headless frames wait only for what this machine answers (the loopback servers of scenarios and
// tests, files), so those replay exactly; a transfer that needs a name look-up or the network never
// holds a frame, however slow the resolver or the host.
TEST_P(HeadlessFrames, WaitOnlyForTransfersThisMachineAnswers) {
    TestWorld tw;
    auto transport = std::make_unique<SlowTransport>();
    // The reference is taken before the pointer is moved away. The client owns the transport from
    // then on, so slow must not be used after the client is gone.
    SlowTransport& slow = *transport;
    http::HttpModule client(tw.world(), {}, std::move(transport));
    // Bundled is needed for the file URL in the table, which a Web request would refuse.
    auto d = client.get(GetParam().url, http::Source::Bundled);
    client.beginFrame();
    ASSERT_EQ(slow.urls.size(), 1u);
    if (GetParam().holdsTheFrame) {
        EXPECT_GT(slow.waits, 0);
        EXPECT_TRUE(d->isDone());
        EXPECT_EQ(d->text(), "answered");
        return;
    }
    EXPECT_EQ(slow.waits, 0) << "the frame waited";
    EXPECT_FALSE(d->isDone());
    EXPECT_EQ(client.inFlight(), 1u);
}

// The rows test the host as a whole: another address in the 127 block counts as this machine, but
// a host name that only begins like one does not. Cases are named by index because a URL holds
// characters that test names may not.
INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessFrames,
    ::testing::Values(HoldCase{"http://127.0.0.1:9/feed.xml", true},
                      HoldCase{"http://127.1.2.3/feed.xml", true},
                      HoldCase{"http://localhost:8080/feed.xml", true},
                      HoldCase{"http://[::1]:8080/feed.xml", true}, HoldCase{"file:///tmp/feed.xml", true},
                      HoldCase{"https://feed.mission120.game/Int_Feat_Google.xml", false},
                      HoldCase{"http://127.0.0.1.example.com/feed.xml", false},
                      HoldCase{"http://user@192.0.2.1/feed.xml", false},
                      HoldCase{"https://[2001:db8::1]/feed.xml", false}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::to_string(info.index); });

// The desktop back end loads libcurl at the first transfer; a machine without it plays offline, with
// one warning, and every download ends with the reason.
TEST(HttpBackEnd, WithoutLibcurlDownloadsFailAndSaySo) {
    TestWorld tw;
    http::HttpModule client(tw.world(), {}, http::makeCurlTransport("libcurl-not-installed.so.4"));
    auto first = client.get("http://127.0.0.1:9/feed.xml");
    auto second = client.get("https://feed.mission120.game/feed.xml");
    client.beginFrame();
    client.beginFrame();
    for (const auto& d : {first, second}) {
        ASSERT_TRUE(d->isDone());
        EXPECT_EQ(d->error().rfind("libcurl is not available (", 0), 0u) << d->error();
    }
    int warnings = 0;
    // Each line adds 0 or 1. The start and the end of the text are fixed, while the reason between
    // the brackets may be anything.
    for (const auto& line : tw.log().lines())
        warnings += line.text.rfind("http: libcurl-not-installed.so.4 could not be loaded (", 0) == 0 &&
                    line.text.ends_with("); downloads fail and the game plays offline");
    EXPECT_EQ(warnings, 1);
}

// The game's program does not link libcurl: loading it, and the TLS, Kerberos and LDAP libraries under
// it, waits for the first download.
TEST(HttpBackEnd, TheGameStartsWithoutLoadingLibcurl) {
    // With this variable set the Linux dynamic loader prints the shared libraries a program is
    // linked to and exits without running it, so the game does not start here.
    FILE* pipe = ::popen("LD_TRACE_LOADED_OBJECTS=1 " M120_BINARY, "r");
    ASSERT_TRUE(pipe);
    std::string libraries;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) libraries += line;
    ::pclose(pipe);
    // libc must be listed, or the two checks for absence would also pass on empty output.
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libcurl"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libssl"), std::string::npos) << libraries;
}

// In one scene every GET of a URL that asks to share gets one transfer; the next scene asks again.
TEST_F(Http, AScenesGetsOfOneUrlShareOneRequest) {
    const http::Reuse share{.thisScene = true};
    auto first = client().get(base + "/feed.xml", http::Source::Web, share);
    auto second = client().get(base + "/feed.xml", http::Source::Web, share);
    EXPECT_EQ(first, second);
    tw.frames(1);
    // Sharing goes on after the download has ended, so the request count stays at 1.
    EXPECT_EQ(client().get(base + "/feed.xml", http::Source::Web, share), first);
    EXPECT_EQ(client().server()->requests(), 1);
    EXPECT_NE(client().get(base + "/feed.xml"), first) << "a GET that does not share gets its own";
    tw.frames(1);
    EXPECT_EQ(client().server()->requests(), 2);
    // A new scene ends the sharing, so the same options now give a new object and the third
    // request.
    ASSERT_TRUE(tw.loadScene(R"({"objects": []})"));
    auto next = client().get(base + "/feed.xml", http::Source::Web, share);
    EXPECT_NE(next, first);
    tw.frames(1);
    EXPECT_EQ(client().server()->requests(), 3);
}

// A cached body is asked for again only as "has it changed?": the server answers 304 and the copy is
// served; a changed file comes whole; without a cache folder nothing is kept.
TEST_F(Http, CachedDownloadsAskOnlyWhetherTheyChanged) {
    const http::Reuse cached{.cached = true};
    auto first = fetch(base + "/feed.xml");
    EXPECT_EQ(client().server()->notModified(), 0);
    client().setCacheDir(tw.temp() / "cache");
    const auto get = [&] {
        auto d = client().get(base + "/feed.xml", http::Source::Web, cached);
        tw.frames(1);
        return d;
    };
    auto stored = get();
    EXPECT_FALSE(stored->fromCache());
    auto again = get();
    EXPECT_TRUE(again->fromCache());
    EXPECT_EQ(client().server()->notModified(), 1);
    EXPECT_EQ(again->text(), first->text());
    EXPECT_FLOAT_EQ(again->progress(), 1.0f);
    write(files / "feed.xml", "<games><count id=\"2\"/></games>");
    auto changed = get();
    EXPECT_FALSE(changed->fromCache());
    EXPECT_EQ(changed->text(), "<games><count id=\"2\"/></games>");
    // The changed body has replaced the stored one, so this GET is a hit again. The count goes
    // from 1 to 2, which shows that the changed answer was not a 304.
    EXPECT_TRUE(get()->fromCache());
    EXPECT_EQ(client().server()->notModified(), 2);
    // A damaged copy is not served: the next answer comes whole again.
    for (const auto& entry : std::filesystem::directory_iterator(tw.temp() / "cache"))
        if (entry.path().extension() == ".body") write(entry.path(), "<games>damaged");
    // The served file is the same as at the last hit, so only a check of the stored body itself
    // can make the client ask for all of it again.
    auto whole = get();
    EXPECT_FALSE(whole->fromCache());
    EXPECT_EQ(whole->text(), "<games><count id=\"2\"/></games>");
}

class Refused : public Http, public ::testing::WithParamInterface<const char*> {};

TEST_P(Refused, FinishesWithAnErrorInTheNextFrame) {
    auto d = fetch(GetParam());
    EXPECT_FALSE(d->error().empty());
    EXPECT_EQ(d->text(), "");
}

// The rows are an empty URL, schemes that a Web download does not take, URLs without a host, and a
// space and a line break, either of which would split the request line.
INSTANTIATE_TEST_SUITE_P(Table, Refused,
                         ::testing::Values("", "ftp://127.0.0.1/feed.xml", "javascript:alert(1)",
                                           "file:///etc/passwd", "http://", "http:///feed.xml",
                                           "http://127.0.0.1/a b", "http://127.0.0.1/\r\nHost: x",
                                           "gopher://127.0.0.1/"));

TEST_F(Http, BundledFilesOnlyWhenAskedFor) {
    const std::string url = "file://" + (outside / "secret.txt").string();
    EXPECT_EQ(fetch(url, http::Source::Bundled)->text(), "secret");
    EXPECT_EQ(fetch(url, http::Source::Web)->error(), "unsupported URL");
}

// A request line sent as is, without a client's own path clean-up.
std::string rawRequest(int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return {};
    }
    const std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
    (void)::send(fd, request.data(), request.size(), 0);
    std::string reply;
    char buf[512];
    // An HTTP/1.0 server closes the connection after its reply, so the loop reads until recv
    // returns 0, or a negative value on an error.
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) reply.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return reply;
}

TEST_F(Http, TheServerKeepsToItsFolder) {
    const int port = client().server()->port();
    // If both temporary folders lie in the same parent, this path leads to a file that exists, so
    // the 404 has to come from the path and not from a missing file.
    const std::string escape = "/../" + outside.path().filename().string() + "/secret.txt";
    for (const std::string& path : {escape, "/sub/../.." + escape, std::string("/%2e%2e/secret.txt"),
                                    std::string("//etc/passwd"), std::string("/")}) {
        const std::string reply = rawRequest(port, path);
        EXPECT_EQ(reply.rfind("HTTP/1.0 404", 0), 0u) << path << " -> " << reply;
    }
    // An ordinary file must still be answered with 200, or a server that refused everything would
    // pass.
    EXPECT_EQ(rawRequest(port, "/note.txt").rfind("HTTP/1.0 200", 0), 0u);
}

TEST_F(Http, ASilentServerEndsWithATimeOut) {
    // A socket that listens but never answers.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one and getsockname reads it back for the URL.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Listening is enough for the system to complete the connection although nobody accepts it, so
    // the client connects, gets no reply and ends only by its time limit.
    ASSERT_EQ(::listen(fd, 4), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    http::Limits quick;
    quick.totalTimeoutMs = 200;
    http::HttpModule impatient(tw.world(), quick);
    auto d = impatient.get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/feed.xml");
    impatient.beginFrame();
    ::close(fd);
    ASSERT_TRUE(d->isDone());
    EXPECT_FALSE(d->error().empty());
}

// Pictures a server may send or a content folder may hold, including the ones the fuzzer found: each
// decodes to its own size, or is refused (width 0) when it is not a format the game takes, is damaged
// past decoding or is larger than the limit. A download and a content sprite go through the same
// decoder.
struct PictureCase {
    const char* file;
    int width, height;
};
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.file;
}

class PictureFiles : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFiles, DecodeToTheirSizeOrAreRefused) {
    const PictureCase& c = GetParam();
    std::ifstream in(std::string(M120_TEST_DIR) + "/scenes/promo/pictures/" + c.file, std::ios::binary);
    // Without this check a missing file would read as empty bytes and could pass for a refused
    // picture.
    ASSERT_TRUE(in) << c.file;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto downloaded = engine::decodePicture(bytes);
    const auto sprite = engine::readPicture(std::string(M120_TEST_DIR) + "/scenes/promo/pictures/" + c.file);
    if (c.width == 0) {
        EXPECT_FALSE(downloaded);
        EXPECT_FALSE(sprite);
        return;
    }
    ASSERT_TRUE(sprite) << sprite.error();
    // Both results go through the same checks, the sprite being unwrapped only after it has been
    // found to hold a value. A 6×4 picture must give 6 × 4 × 4 = 96 bytes.
    for (const auto& pixels : {downloaded, *sprite}) {
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->width, c.width);
        EXPECT_EQ(pixels->height, c.height);
        EXPECT_EQ(pixels->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PictureFiles,
                         ::testing::Values(PictureCase{"tiny.jpg", 6, 4}, PictureCase{"tiny.bmp", 6, 4},
                                           PictureCase{"tiny.gif", 1, 1}, PictureCase{"tiny.tga", 6, 4},
                                           PictureCase{"empty-first-data-chunk.png", 8, 8},
                                           PictureCase{"huffman-257-codes.jpg", 0, 0},
                                           PictureCase{"huffman-past-segment.jpg", 0, 0},
                                           PictureCase{"huffman-after-fill-bytes.jpg", 0, 0},
                                           PictureCase{"damaged-scan.jpg", 0, 0},
                                           PictureCase{"tiny.ppm", 0, 0}, PictureCase{"tiny.hdr", 0, 0},
                                           PictureCase{"pnm-overflowing-header.pgm", 0, 0},
                                           PictureCase{"wider-than-the-limit.png", 0, 0}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // tiny.jpg becomes tiny_jpg. They must also be unique, so two file
                             // names may not differ in punctuation alone.
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
