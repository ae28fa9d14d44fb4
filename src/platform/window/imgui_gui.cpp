/*
 * Draws the game's immediate-mode widgets inside one invisible host window that starts at the
 * screen's corner and has no padding, so window-local cursor positions equal screen pixels. Widget
 * calls belong between beginPass and endPass, and endPass also notes whether a widget has the
 * pointer.
 */
#include "platform/window/imgui_gui.h"

#include <imgui.h>

#include <string>

namespace engine {

namespace {

// Widgets with the same text in different places stay distinct.
std::string idFor(const std::string& text, const GuiRect& area) {
    // ImGui hashes the whole string into the id but shows only what precedes the ##. "Play" at
    // (10.7, 20) becomes "Play##10_20", so a widget that moves by a pixel gets a new id.
    return text + "##" + std::to_string(static_cast<int>(area.x)) + "_" +
           std::to_string(static_cast<int>(area.y));
}

}  // namespace

void ImGuiGui::beginPass(float width, float height) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width, height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##gui-pass", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse);
}

void ImGuiGui::endPass() {
    wantsPointer_ = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
    ImGui::End();
    ImGui::PopStyleVar();
}

int ImGuiGui::toolbar(const GuiRect& area, int selected, const std::vector<std::string>& labels) {
    if (labels.empty()) return selected;
    const float w = area.width / static_cast<float>(labels.size());
    int result = selected;
    // A bar 300 wide with three labels has its cells at 0, 100 and 200 from the left edge. The
    // highlight follows the index passed in, so a click shows once the caller passes the result
    // back.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const GuiRect cell{area.x + w * static_cast<float>(i), area.y, w, area.height};
        const bool isSelected = static_cast<int>(i) == selected;
        if (isSelected)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        ImGui::SetCursorPos(ImVec2(cell.x, cell.y));
        if (ImGui::Button(idFor(labels[i], cell).c_str(), ImVec2(cell.width, cell.height)))
            result = static_cast<int>(i);
        if (isSelected) ImGui::PopStyleColor();
    }
    return result;
}

void ImGuiGui::label(const GuiRect& area, const std::string& text) {
    ImGui::SetCursorPos(ImVec2(area.x, area.y));
    ImGui::PushTextWrapPos(area.x + area.width);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
}

bool ImGuiGui::button(const GuiRect& area, const std::string& text) {
    ImGui::SetCursorPos(ImVec2(area.x, area.y));
    return ImGui::Button(idFor(text, area).c_str(), ImVec2(area.width, area.height));
}

}  // namespace engine
