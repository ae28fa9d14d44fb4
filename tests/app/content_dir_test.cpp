/*
 * Checks the order in which the game looks for its content folder, which of the candidates it then
 * reads, and a few pixels of the drawn emblem. The fixture gives each of its tests a fresh tree in
 * the system's temporary folder, with "games" standing for the program's folder. Tests put content
 * into that tree, hand the list from contentCandidates to findContentDir and compare paths as
 * strings. The emblem test needs no folder and reads colours straight from the picture.
 */
#include "app/content_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/emblem.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder holding what an install or an unpacked build may have.
class ContentDirs : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture that run side by side
        // don't delete each other's folders.
        root_ = fs::temp_directory_path() /
                ("m120-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short leaves its folder behind. Removing a path that doesn't exist is
        // no error.
        fs::remove_all(root_);
        fs::create_directories(root_ / "games");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Turns dir, relative to root_, into a content folder: a scenes/build.json is enough, even
    // with an empty scene list. The stream is a temporary, so the file is closed before the path
    // is returned.
    std::string content(const fs::path& dir) {
        fs::create_directories(root_ / dir / "scenes");
        std::ofstream(root_ / dir / "scenes" / "build.json") << "{\"scenes\": []}";
        return (root_ / dir).string();
    }
    std::string games() const { return (root_ / "games").string(); }

    fs::path root_;
};

TEST_F(ContentDirs, LooksNextToTheProgramThenTheEnvironmentThenThePrefix) {
    const std::vector<std::string> c = app::contentCandidates(games(), "/data/env");
    // Stops the test here if the list is short, as the indexing below would run past its end.
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(c[0], games() + "/content");
    EXPECT_EQ(c[1], "/data/env");
    // The prefix is the parent of the program's folder: for root_/games it is root_, which gives
    // root_/share/mission120.
    EXPECT_EQ(c[2], (root_ / "share" / "mission120").string());
    EXPECT_EQ(c[3], M120_INSTALL_DATA_DIR);
    EXPECT_EQ(c.back(), M120_CONTENT_DIR);
}

TEST_F(ContentDirs, AnEmptyEnvironmentOrProgramFolderIsSkipped) {
    // Only the two folders fixed at build time are left. A null environment, as getenv gives for
    // an unset variable, counts like an empty one.
    EXPECT_EQ(app::contentCandidates("", "").size(), 2u);
    EXPECT_EQ(app::contentCandidates("", nullptr).front(), M120_INSTALL_DATA_DIR);
}

// Each row: which of the places hold content, and which one the game reads.
struct Case {
    bool nextToProgram, environment, prefix;
    const char* expected;
};

TEST_F(ContentDirs, TheFirstFolderWithABuildOrderWins) {
    const Case cases[] = {
        {true, true, true, "games/content"},
        {false, true, true, "env"},
        {false, false, true, "share/mission120"},
        {true, false, true, "games/content"},
    };
    for (const Case& k : cases) {
        // The rows share one root_, so what the row before made has to go, or its games/content
        // would win again in the second row.
        fs::remove_all(root_ / "games" / "content");
        fs::remove_all(root_ / "env");
        fs::remove_all(root_ / "share");
        if (k.nextToProgram) content("games/content");
        if (k.environment) content("env");
        if (k.prefix) content("share/mission120");
        // A folder without a build order is not content, even where it comes first.
        if (!k.nextToProgram) fs::create_directories(root_ / "games" / "content" / "scenes");
        const std::string env = (root_ / "env").string();
        // The environment's path is passed in each row, so in the third, where env doesn't exist,
        // the search must also get past a missing folder.
        EXPECT_EQ(app::findContentDir(app::contentCandidates(games(), env.c_str())),
                  (root_ / k.expected).string())
            << k.expected;
    }
}

TEST(ContentDirsNone, NoCandidateHoldingContentGivesNothing) {
    EXPECT_EQ(app::findContentDir({"/nonexistent/a", "/nonexistent/b"}), "");
}

TEST(Emblem, IsOpaqueInsideItsRimAndClearInTheCorners) {
    for (int size : {16, 48, 512}) {
        const engine::Picture p = app::drawEmblem(size);
        ASSERT_EQ(p.width, size);
        ASSERT_EQ(p.height, size);
        EXPECT_EQ(p.at(0, 0)[3], 0) << size;
        EXPECT_EQ(p.at(size - 1, size - 1)[3], 0) << size;
        EXPECT_EQ(p.at(size / 2, size / 2)[3], 255) << size;
    }
    // The face's lit first third (upper right) is light, the rest of the face dark.
    const engine::Picture p = app::drawEmblem(256);
    // Rows count downwards: (160, 110) is right of and above the centre (128, 128), (80, 160) left
    // of and below it.
    EXPECT_GT(p.at(160, 110)[0], 200);
    EXPECT_LT(p.at(80, 160)[0], 60);
}

}  // namespace
