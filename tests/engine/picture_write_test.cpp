/*
 * Checks that writing a PNG screenshot either gives a whole file or fails with a reason and
 * disturbs nothing. The table test prepares a target in a temporary folder, remembers what stood
 * there, writes a picture of noise, in some rows under a file size limit, and then compares error
 * text, old content and folder listing. A second test writes without obstacles and looks at the
 * size and signature of the result.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "platform/engine/render/picture.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Noise, so the PNG is about as large as its pixels (a megabyte).
engine::Picture noise() {
    engine::Picture p;
    // 512 * 512 * 4 is 1,048,576 bytes, far beyond the 4096 that DiskFull lets a file reach.
    p.width = p.height = 512;
    p.rgba.resize(512 * 512 * 4);
    // The fixed seed gives the same bytes in each run.
    std::mt19937 random(120);
    for (auto& byte : p.rgba) byte = static_cast<std::uint8_t>(random());
    return p;
}

std::string readFile(const fs::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// As far as this process can tell the disk is full: no file it writes may grow past 4 KiB.
class DiskFull {
  public:
    DiskFull() {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, whose
        // text is "File too large".
        oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        rlimit full = old_;
        full.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    // The limit goes back before the signal handling, so no write can meet the limit with the
    // default action in place.
    ~DiskFull() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldSignal_);
    }

  private:
    rlimit old_{};
    sighandler_t oldSignal_;
};

struct ScreenshotCase {
    const char* name;
    /// Prepares the place the screenshot goes to; returns its path.
    std::function<fs::path(const fs::path& dir)> place;
    bool diskFull;
    /// Part of the error.
    const char* says;
};

class ScreenshotWrites : public ::testing::TestWithParam<ScreenshotCase> {};

// A screenshot that cannot be written whole says why and leaves no partial file; a file it would
// have replaced stays as it was.
TEST_P(ScreenshotWrites, FailWithTheReasonAndLeaveNoPartialFile) {
    TempDir dir;
    const fs::path target = GetParam().place(dir.path());
    // Empty if no regular file is there yet, so a partial shot left at the target would differ
    // from it.
    const std::string before = fs::is_regular_file(target) ? readFile(target) : std::string();
    engine::Result<fs::path> written = engine::Error{"not run"};
    {
        // The limit holds for the whole process, so it ends with this block, before the checks
        // read files and print.
        std::unique_ptr<DiskFull> full = GetParam().diskFull ? std::make_unique<DiskFull>() : nullptr;
        written = engine::writePng(noise(), target.string());
    }
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find(GetParam().says), std::string::npos) << written.error();
    if (fs::is_regular_file(target)) {
        EXPECT_EQ(readFile(target), before);
    }
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path() << " left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenshotWrites,
    ::testing::Values(ScreenshotCase{"OntoAFullDisk", [](const fs::path& dir) { return dir / "shot.png"; },
                                     true, "File too large"},
                      ScreenshotCase{"OverAnOlderShotOntoAFullDisk",
                                     [](const fs::path& dir) {
                                         // The temporary stream closes at the end of this
                                         // statement, so the old shot is on disk before the test
                                         // reads it.
                                         std::ofstream(dir / "shot.png") << "the older shot";
                                         return dir / "shot.png";
                                     },
                                     true, "File too large"},
                      ScreenshotCase{"OntoADevice", [](const fs::path&) { return fs::path("/dev/full"); },
                                     false, "is a character device, not a file"},
                      ScreenshotCase{"OntoAFolder",
                                     [](const fs::path& dir) {
                                         fs::create_directory(dir / "shot.png");
                                         return dir / "shot.png";
                                     },
                                     false, "is a folder, not a file"},
                      ScreenshotCase{"IntoAFolderThatIsNotThere",
                                     [](const fs::path& dir) { return dir / "missing" / "shot.png"; }, false,
                                     "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Screenshot, AWrittenShotReadsBackWhole) {
    TempDir dir;
    const auto written = engine::writePng(noise(), (dir / "shot.png").string());
    ASSERT_TRUE(written) << written.error();
    const std::string png = readFile(dir / "shot.png");
    // 786,432 is three quarters of the raw pixel bytes. Random bytes hardly compress, so a much
    // smaller file would be a truncated one.
    EXPECT_GT(png.size(), 512u * 512u * 3u);
    // A PNG starts with the byte 0x89, and the letters follow it.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace
