#pragma once
// The immediate-mode GUI pass: a toolbar, labels and buttons, drawn in the window and scripted headless.
#include <string>
#include <vector>

namespace engine {

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// What onGui(Gui&) draws with. The window draws through Dear ImGui; headless runs answer from the
/// scenario's choices.
class Gui {
  public:
    virtual ~Gui() = default;
    /// A row of buttons; returns the index of the button pressed this pass, else `selected`.
    virtual int toolbar(const GuiRect& area, int selected, const std::vector<std::string>& labels) = 0;
    virtual void label(const GuiRect& area, const std::string& text) = 0;
    /// True in the pass in which the button is pressed.
    virtual bool button(const GuiRect& area, const std::string& text) = 0;
};

/// The headless GUI: nothing is drawn; a label chosen with select() is pressed in the next pass that
/// shows it (toolbar entry or button).
class ScriptedGui : public Gui {
  public:
    void select(std::string label) { pending_ = std::move(label); }
    int toolbar(const GuiRect& area, int selected, const std::vector<std::string>& labels) override;
    void label(const GuiRect&, const std::string& text) override { lastLabels_.push_back(text); }
    bool button(const GuiRect& area, const std::string& text) override;
    /// Starts a pass: forgets the labels of the previous one.
    void beginPass() { lastLabels_.clear(); }
    const std::vector<std::string>& labels() const { return lastLabels_; }

  private:
    std::string pending_;
    std::vector<std::string> lastLabels_;
};

}  // namespace engine
