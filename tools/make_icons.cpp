// make_icons OUTDIR: writes the game's emblem as the hicolor theme's icons for an install,
// OUTDIR/hicolor/NxN/apps/mission120.png at every size a desktop asks for.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/emblem.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTDIR\n");
        return 2;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string side = std::to_string(size);
        const std::filesystem::path dir =
            std::filesystem::path(argv[1]) / "hicolor" / (side + "x" + side) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / "mission120.png").string();
        if (ec || !engine::writePng(app::drawEmblem(size), file)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
