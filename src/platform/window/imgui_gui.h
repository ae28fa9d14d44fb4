#pragma once
// The immediate-mode GUI pass in the window, drawn with Dear ImGui. Areas are screen pixels from the
// top-left corner, as onGui code gives them.
#include "platform/engine/gui.h"

namespace engine {

class ImGuiGui : public Gui {
  public:
    int toolbar(const GuiRect& area, int selected, const std::vector<std::string>& labels) override;
    void label(const GuiRect& area, const std::string& text) override;
    bool button(const GuiRect& area, const std::string& text) override;

    /// Opens / closes the transparent full-screen host window the pass draws in.
    void beginPass(float width, float height);
    void endPass();
    /// True when the pointer was over one of the pass's widgets (the UI below does not get the click).
    bool wantsPointer() const { return wantsPointer_; }

  private:
    bool wantsPointer_ = false;
};

}  // namespace engine
