// Scenario commands of the HTTP client: serve a folder on loopback as ${http}, and make it fail.
#include "app/scenario.h"
#include "platform/http.h"

namespace app {

namespace {

using Words = ScenarioArgs;
using Result = std::optional<ScenarioFailure>;

std::optional<std::string> checkServe(const ScenarioCheckContext&, const Words& w) {
    // Passing an error code makes a path that cannot be examined count as no folder instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(w[0], ec)) return "serve: no folder " + w[0];
    if (w.size() == 2 && !w.whole(1, 1, 65535)) return "serve takes DIR [PORT]";
    return std::nullopt;
}

Result serve(ScenarioContext& ctx, const Words& w) {
    const std::filesystem::path dir = w[0];
    // Port 0 stands for a free port, used when the script names none. It cannot clash with a given
    // port, as those start at 1.
    const int port = w.size() == 2 ? static_cast<int>(*w.whole(1, 1, 65535)) : 0;
    const std::string base = http::HttpModule::of(ctx.world()).serve(dir, port);
    if (base.empty()) return ScenarioFailure{1, "expected to serve on a loopback port, got none free"};
    engine::Log::info("scenario: serving " + dir.string() + " at " + base);
    return std::nullopt;
}

std::optional<std::string> checkServeFail(const ScenarioCheckContext&, const Words& w) {
    if (w[0] != "off" && !w.whole(0, 100, 599)) return "serve-fail takes STATUS or off";
    return std::nullopt;
}

// Needs an earlier `serve`, since there is no server before it. That is a mistake in the script's
// order rather than a failed expectation, hence code 2.
Result serveFail(ScenarioContext& ctx, const Words& w) {
    http::LoopbackServer* server = http::HttpModule::of(ctx.world()).server();
    if (!server) return ScenarioFailure{2, "serve-fail before serve"};
    // Status 0 switches the failing off; real statuses start at 100, so the two cannot be
    // confused.
    server->setFailStatus(w[0] == "off" ? 0 : static_cast<int>(*w.whole(0, 100, 599)));
    return std::nullopt;
}

}  // namespace

void addHttpCommands(std::vector<ScenarioCommand>& all) {
    all.push_back(
        {"serve",
         1,
         2,
         {{"serve DIR [PORT]",
           "serve DIR over HTTP on a loopback port (a free one, or PORT) as `${http}`; `serve-fail STATUS` "
           "makes it answer STATUS from then on, `serve-fail off` ends that"}},
         checkServe,
         serve});
    // The empty help text puts this form in the table row of `serve`, whose help describes both,
    // so the two entries must stay next to each other.
    all.push_back({"serve-fail", 1, 1, {{"serve-fail STATUS|off", ""}}, checkServeFail, serveFail});
}

}  // namespace app
