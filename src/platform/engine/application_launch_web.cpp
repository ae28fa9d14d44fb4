#include <emscripten.h>

#include "platform/engine/application.h"
#include "platform/engine/log.h"

// Links in the browser: a new tab. A blocked pop-up counts as a link that could not be opened.
namespace engine {

bool Application::launch(const std::string& url) {
    // With "noopener" the browser would answer null even for a tab it opened: the opener is cut here.
    const int opened = EM_ASM_INT(
        {
            var tab = window.open(UTF8ToString($0), "_blank");
            if (!tab) return 0;
            tab.opener = null;
            return 1;
        },
        url.c_str());
    if (opened) return true;
    Log::error("app: the browser did not open " + url);
    ++failedLinks_;
    return false;
}

void Application::reapLaunched() {}

}  // namespace engine
