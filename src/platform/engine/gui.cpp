/*
 * Matches each label shown against the one pending choice; a hit clears it, so one select() gives
 * one press.
 */
#include "platform/engine/gui.h"

namespace engine {

int ScriptedGui::toolbar(const GuiRect&, int selected, const std::vector<std::string>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        lastLabels_.push_back(labels[i]);
        // Without the empty test, an entry with no text would count as pressed while nothing is
        // pending.
        if (!pending_.empty() && labels[i] == pending_) {
            pending_.clear();
            return static_cast<int>(i);
        }
    }
    return selected;
}

bool ScriptedGui::button(const GuiRect&, const std::string& text) {
    lastLabels_.push_back(text);
    if (!pending_.empty() && text == pending_) {
        pending_.clear();
        return true;
    }
    return false;
}

}  // namespace engine
