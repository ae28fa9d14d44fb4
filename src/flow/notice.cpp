/*
 * Shows a text on a card and hides it once a countdown of unscaled time runs out. Show starts the
 * countdown and onFrame lowers it; the store check at the start and the watch on failed links both
 * go through Show.
 */
#include "flow/notice.h"

#include "platform/describe.h"

void Notice::Show(const std::string& text) {
    if (engine::TextLabel* l = label.get()) l->text = text;
    // A countdown of 0 means no notice, so a duration of 0 or less becomes 0.001 s and onFrame
    // still gets to hide the card.
    left_ = seconds > 0 ? seconds : 0.001f;
    setCard(true);
}

void Notice::setCard(bool shown) {
    if (engine::SceneObject* c = card.get()) c->setActive(shown);
}

// Links that failed before this scene (or this notice) started are not this notice's news.
void Notice::onFirstFrame() {
    failedLinks_ = world().app().failedLinks();
    if (!readOnlyStoreText.empty() && world().store().readOnly()) {
        Show(readOnlyStoreText);
        return;
    }
    // A Show made before the first frame has already set the countdown, and its card must stay up.
    if (left_ <= 0) setCard(false);
}

void Notice::onFrame() {
    if (!linkFailedText.empty()) {
        const int failed = world().app().failedLinks();
        // Only a rise since the last frame counts: three failures within one frame give one
        // notice.
        if (failed > failedLinks_) Show(linkFailedText);
        failedLinks_ = failed;
    }
    if (left_ <= 0) return;
    left_ -= world().time().unscaledDelta();
    if (left_ <= 0) setCard(false);
}

void Notice::describe(engine::Describe<Notice>& d) {
    d.field("card", &Notice::card)
        .field("label", &Notice::label)
        .field("seconds", &Notice::seconds)
        .field("linkFailedText", &Notice::linkFailedText)
        .field("readOnlyStoreText", &Notice::readOnlyStoreText);
}

void registerNoticeTypes(engine::Registry& registry) {
    registry.add<Notice>("Notice");
}
