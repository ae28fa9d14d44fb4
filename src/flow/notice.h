#pragma once
// A short message on a card of its own that goes away by itself: the locked level's hint, the word
// that a link could not be opened, and the word that progress is not saved this run. It counts real time, so
// a notice shown under the pause panel (time scale 0) still goes.
#include <string>

#include "platform/engine_fwd.h"

class Notice : public engine::Behaviour {
  public:
    /// The card that is shown while a notice is up (the notice's own object stays active).
    engine::Ref<engine::SceneObject> card;
    engine::Ref<engine::TextLabel> label;
    /// How long a notice stays up, in seconds of real time.
    float seconds = 2.5f;
    /// Shown whenever the application fails to open a link; empty: links are not watched.
    std::string linkFailedText;
    /// Shown when the scene starts while the progress store cannot be written this run (another copy
    /// of the game holds it, or it cannot be read); empty: the store is not watched.
    std::string readOnlyStoreText;

    /// Puts `text` up for `seconds`, replacing a notice that is up.
    void Show(const std::string& text);
    bool showing() const { return left_ > 0; }

    void onFirstFrame() override;
    void onFrame() override;

    static void describe(engine::Describe<Notice>& d);

  private:
    void setCard(bool shown);
    float left_ = 0;
    int failedLinks_ = 0;
};

/// Registers Notice.
void registerNoticeTypes(engine::Registry& registry);
