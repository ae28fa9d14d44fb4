// The scenario parser: any text is a list of lines or a script error naming the line; nothing runs.
#include <cstdint>
#include <string>

#include "app/game.h"
#include "app/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static app::ScenarioRunner runner(app::gameRegistry(), app::ScenarioOptions{});
    (void)runner.check(std::string(reinterpret_cast<const char*>(data), size), "fuzz.play");
    return 0;
}
