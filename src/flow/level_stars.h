#pragma once
// Stars for a won level: one for the win, two and three for time to spare. The result panels show
// what this win earned and the level buttons the best a level has earned, kept in the progress store.
#include <string>
#include <vector>

#include "platform/engine_fwd.h"

namespace engine {
class KeyValueStore;
}

namespace level_stars {

/// The store's key of a level's best stars: "Level3Stars".
std::string key(int level);
/// 3 with at least `three` seconds to spare, 2 with at least `two`, else 1.
int earned(float secondsToSpare, float two, float three);
/// The best stars a level has earned (0: never won).
int best(const engine::KeyValueStore& store, int level);
/// Keeps `stars` as the level's best when it beats what is kept; true when it did.
bool record(engine::KeyValueStore& store, int level, int stars);

}  // namespace level_stars

/// Three star images in a row, each showing `earnedSprite` in `earnedColor` or `missingSprite` in
/// `missingColor`.
struct StarRow {
    /// Shows `count` of the row's stars as earned.
    static void show(const std::vector<engine::Ref<engine::Image>>& stars, int count,
                     const engine::SpriteAsset& earnedSprite, const engine::SpriteAsset& missingSprite,
                     const engine::Vec4& earnedColor, const engine::Vec4& missingColor);
};

/// Rates a won level when it is won: the seconds of the 120-second countdown left (or, in a level where
/// none runs, 120 less the seconds the level took) against the level's two- and three-star marks, shows
/// the stars on the result panels and keeps the best.
class ResultStars : public engine::Behaviour {
  public:
    /// The result panels' star images (both rows show the same count).
    std::vector<engine::Ref<engine::Image>> stars;
    /// Seconds to spare for two and for three stars, level 1 first.
    std::vector<float> twoStars;
    std::vector<float> threeStars;
    engine::SpriteAsset earnedSprite;
    engine::SpriteAsset missingSprite;
    engine::Vec4 earnedColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Vec4 missingColor{1.0f, 1.0f, 1.0f, 0.3f};
    /// What this play earned (0 until the level is won).
    int earned = 0;

    void onFirstFrame() override;
    void onFrame() override;

    static void describe(engine::Describe<ResultStars>& d);

  private:
    double startedAt_ = 0;
};

/// A level button's row of stars: the best the level has earned, shown as the level selection opens;
/// the row stays hidden for a level never won.
class LevelButtonStars : public engine::Behaviour {
  public:
    int level = 1;
    engine::Ref<engine::SceneObject> row;
    std::vector<engine::Ref<engine::Image>> stars;
    engine::SpriteAsset earnedSprite;
    engine::SpriteAsset missingSprite;
    engine::Vec4 earnedColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Vec4 missingColor{1.0f, 1.0f, 1.0f, 0.3f};

    void onEnable() override;

    static void describe(engine::Describe<LevelButtonStars>& d);
};

/// Registers ResultStars and LevelButtonStars.
void registerLevelStarsTypes(engine::Registry& registry);
