/*
 * Rates a win by its spare seconds and keeps the best rating per level. ResultStars polls
 * GameManager each frame until the level is completed, rates it once, writes the result to the
 * store and paints the result rows. LevelButtonStars later reads that store when its object is
 * enabled. Both paint through StarRow, and both reach the store through the level_stars functions,
 * which alone build the key.
 */
#include "flow/level_stars.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "platform/describe.h"
#include "platform/engine.h"

namespace {

constexpr float kCountdownSeconds = 120.0f;

}  // namespace

namespace level_stars {

std::string key(int level) {
    return "Level" + std::to_string(level) + "Stars";
}

// The higher mark is tested first. With marks 30 and 60, 60 seconds give 3, 45 give 2 and 10 give
// 1.
int earned(float secondsToSpare, float two, float three) {
    if (secondsToSpare >= three) return 3;
    if (secondsToSpare >= two) return 2;
    return 1;
}

// A missing key reads as 0, and the clamp keeps a stored number outside 0 to 3 from reaching the
// star rows.
int best(const engine::KeyValueStore& store, int level) {
    return std::clamp(store.getInt(key(level), 0), 0, 3);
}

bool record(engine::KeyValueStore& store, int level, int stars) {
    if (stars <= best(store, level)) return false;
    store.setInt(key(level), stars);
    return true;
}

}  // namespace level_stars

void StarRow::show(const std::vector<engine::Ref<engine::Image>>& stars, int count,
                   const engine::SpriteAsset& earnedSprite, const engine::SpriteAsset& missingSprite,
                   const engine::Vec4& earnedColor, const engine::Vec4& missingColor) {
    // A null image is skipped but still takes its place, so the others keep their position. A
    // count of 2 over six images lights indexes 0, 1, 3 and 4.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        engine::Image* image = stars[i].get();
        if (!image) continue;
        // Rows of three: the n-th star of each row is earned when n <= count.
        const bool lit = static_cast<int>(i % 3) < count;
        image->sprite = lit ? earnedSprite : missingSprite;
        image->color = lit ? earnedColor : missingColor;
    }
}

void ResultStars::onFirstFrame() {
    startedAt_ = world().time().now();
}

void ResultStars::onFrame() {
    // The rating doubles as the done flag: it is at least 1 once set, so a win is rated and
    // recorded a single time.
    if (earned > 0) return;
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->isCompleted || game->isOver) return;
    const LevelManager* levels = game->levelManager.get();
    const int level = levels ? levels->curLevel : 1;
    const auto index = static_cast<std::size_t>(level - 1);
    if (level < 1 || index >= twoStars.size() || index >= threeStars.size()) {
        engine::Log::error("ResultStars: no star marks for level " + std::to_string(level));
        // Setting a rating stops the polling, so the error is logged once; nothing is stored or
        // painted on this path.
        earned = 1;
        return;
    }
    const float taken = static_cast<float>(world().time().now() - startedAt_);
    // Without a countdown, a win after 45 seconds has 75 to spare, and one after 150 has 0 rather
    // than -30.
    const float spare = game->timer ? game->m_leftTime : std::max(kCountdownSeconds - taken, 0.0f);
    earned = level_stars::earned(spare, twoStars[index], threeStars[index]);
    level_stars::record(world().store(), level, earned);
    StarRow::show(stars, earned, earnedSprite, missingSprite, earnedColor, missingColor);
    engine::Log::info("Level " + std::to_string(level) + " earned " + std::to_string(earned) +
                      (earned == 1 ? " star" : " stars"));
}

void ResultStars::describe(engine::Describe<ResultStars>& d) {
    d.field("stars", &ResultStars::stars)
        .field("twoStars", &ResultStars::twoStars)
        .field("threeStars", &ResultStars::threeStars)
        .field("earnedSprite", &ResultStars::earnedSprite)
        .field("missingSprite", &ResultStars::missingSprite)
        .field("earnedColor", &ResultStars::earnedColor)
        .field("missingColor", &ResultStars::missingColor)
        .field("earned", &ResultStars::earned);
}

// The store is read again on each enable, so a best earned since the last one shows up.
void LevelButtonStars::onEnable() {
    const int best = level_stars::best(world().store(), level);
    if (engine::SceneObject* r = row.get()) r->setActive(best > 0);
    StarRow::show(stars, best, earnedSprite, missingSprite, earnedColor, missingColor);
}

void LevelButtonStars::describe(engine::Describe<LevelButtonStars>& d) {
    d.field("level", &LevelButtonStars::level)
        .field("row", &LevelButtonStars::row)
        .field("stars", &LevelButtonStars::stars)
        .field("earnedSprite", &LevelButtonStars::earnedSprite)
        .field("missingSprite", &LevelButtonStars::missingSprite)
        .field("earnedColor", &LevelButtonStars::earnedColor)
        .field("missingColor", &LevelButtonStars::missingColor);
}

void registerLevelStarsTypes(engine::Registry& registry) {
    registry.add<ResultStars>("ResultStars");
    registry.add<LevelButtonStars>("LevelButtonStars");
}
