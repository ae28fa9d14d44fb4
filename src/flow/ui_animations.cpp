/*
 * Animates menu elements and types text into labels letter by letter. The two button entrances
 * each start one tween on their first frame and keep no hold on it. The swinging button has no
 * loop: each finished tween calls the method that starts the opposite one. AutoType runs a routine
 * that appends to a label which its caller hands over, so it does nothing until typeText is
 * called.
 */
#include "flow/ui_animations.h"

#include "platform/describe.h"
#include "platform/tween.h"

namespace {

// The three tweening behaviours act on their own object's layout rectangle; without one they log it
// and stay where they are.
engine::LayoutRect* ownRect(engine::Behaviour& behaviour, const std::string& type) {
    engine::LayoutRect* rect = behaviour.object().getComponent<engine::LayoutRect>();
    if (!rect)
        engine::Log::warning(type + ": the object " + behaviour.object().name() + " has no layout rectangle");
    return rect;
}

// The length of the UTF-8 sequence that starts with `lead`, so a letter is never split.
std::size_t letterLength(unsigned char lead) {
    // The tests run from the highest lead byte down. "é" starts with 0xC3 and gives 2, "€" starts
    // with 0xE2 and gives 3. Anything below 0xC0, plain ASCII included, gives 1, so the typing
    // loop always moves forward.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void BackButtonAnimation::onFirstFrame() {
    engine::LayoutRect* rect = ownRect(*this, "BackButtonAnimation");
    if (!rect) return;
    tween::anchorY(*rect, yAxis, time).setSnapping(false).setDelay(delay).setEase(tween::Ease::OutBounce);
}

void BackButtonAnimation::describe(engine::Describe<BackButtonAnimation>& d) {
    d.field("yAxis", &BackButtonAnimation::yAxis)
        .field("time", &BackButtonAnimation::time)
        .field("delay", &BackButtonAnimation::delay);
}

void LevelButtonsAnimation::onFirstFrame() {
    engine::LayoutRect* rect = ownRect(*this, "LevelButtonsAnimation");
    if (!rect) return;
    // No ease is chosen here, so the tween library's default applies, unlike the bounce of
    // BackButtonAnimation.
    tween::anchorX(*rect, xAxis, time).setSnapping(false).setDelay(delay);
}

void LevelButtonsAnimation::describe(engine::Describe<LevelButtonsAnimation>& d) {
    d.field("xAxis", &LevelButtonsAnimation::xAxis)
        .field("time", &LevelButtonsAnimation::time)
        .field("delay", &LevelButtonsAnimation::delay);
}

void LevelButtonRotate::onFirstFrame() {
    RotLeft();
}

// RotLeft and RotRight name each other as the next step. Each swing takes 0.5 s, so the pair
// repeats about once a second.
void LevelButtonRotate::RotLeft() {
    swingTo(5.0f, &LevelButtonRotate::RotRight);
}

void LevelButtonRotate::RotRight() {
    swingTo(-5.0f, &LevelButtonRotate::RotLeft);
}

void LevelButtonRotate::swingTo(float degrees, void (LevelButtonRotate::*next)()) {
    // The rectangle is looked up again for every swing, so the chain also ends, with a warning, if
    // the object no longer has one.
    engine::LayoutRect* rect = ownRect(*this, "LevelButtonRotate");
    if (!rect) return;
    // The chain stops with the behaviour: a swing that outlives it calls no one.
    engine::Ref<LevelButtonRotate> self(this);
    tween::rotateRect(*rect, degrees, 0.5f).onComplete([self, next] {
        if (LevelButtonRotate* rotate = self.get()) (rotate->*next)();
    });
}

void LevelButtonRotate::describe(engine::Describe<LevelButtonRotate>& d) {
    d.handler("RotLeft", &LevelButtonRotate::RotLeft).handler("RotRight", &LevelButtonRotate::RotRight);
}

void AutoType::typeText(engine::TextLabel& txt, const std::string& messg) {
    // The message is stored and the label emptied before the routine starts, because TypeText
    // reads the one and appends to the other. A typing already under way is not stopped here, so a
    // caller must not start a second one on the same label.
    message = messg;
    txt.text.clear();
    startRoutine(TypeText(&txt), "TypeText");
}

engine::Routine AutoType::TypeText(engine::Ref<engine::TextLabel> txt) {
    // The routine works on its own copy, so a later typeText that replaces message cannot change
    // the length or the letters under a running loop.
    const std::string letters = message;
    for (std::size_t i = 0; i < letters.size();) {
        // The label may be destroyed during a wait, so the reference is tested again before each
        // letter.
        if (!txt) co_return;
        // The limit keeps a sequence cut off at the end of the text from moving i past it. "a€" is
        // added in two steps, of 1 and 3 bytes.
        const std::size_t n =
            std::min(letterLength(static_cast<unsigned char>(letters[i])), letters.size() - i);
        txt->text += letters.substr(i, n);
        i += n;
        // Waiting for the next frame as well means that at most one letter appears per frame, even
        // with a letterPause of 0.
        co_await engine::nextFrame();
        co_await engine::waitSeconds(letterPause);
    }
}

void AutoType::describe(engine::Describe<AutoType>& d) {
    d.field("letterPause", &AutoType::letterPause).field("message", &AutoType::message);
}

void registerUiAnimationTypes(engine::Registry& registry) {
    registry.add<BackButtonAnimation>("BackButtonAnimation");
    registry.add<LevelButtonsAnimation>("LevelButtonsAnimation");
    registry.add<LevelButtonRotate>("LevelButtonRotate");
    registry.add<AutoType>("AutoType");
}
