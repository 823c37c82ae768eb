// levelshots: contact sheets for designers and for review, and the framing figures.
//
//   levelshots [--out DIR] [--levels 1,2,-10] [--no-framing] [--size WxH]
//
// Writes DIR/levels.png (the start screen of every level), DIR/screens.png (every screen of
// the game: the start screen and side choice, play on either side, the hints, the result
// screens, the rewards, the skin shop) and DIR/framing.txt (each level in play: how much of
// the view shows anything beyond the room, worst and on average over the match, and how much
// is wall). DIR defaults to levelshots/ beside the build's bin/ folder. Runs offscreen (SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise). Exit 1 when there is no window or
// a sheet cannot be written, 2 on a bad command line. --size draws each cell at another shape
// than the 540x960 (9:16) default, such as a tall phone's 1170x2532.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Sheet.h"
#include "Shots.h"
#include "app/GameRun.h"
#include "engine/resources/FilePlace.h"

namespace fs = std::filesystem;
using levelshots::Shot;

namespace {
std::vector<int> allLevels() {
    std::vector<int> v;
    for (int i = 1; i <= 37; ++i) {
        v.push_back(i);
        if (i == 10) v.push_back(-10);
    }
    return v;
}

std::string levelName(int level) {
    return level < 0 ? "Level " + std::to_string(level) : "Level " + std::to_string(level);
}

std::vector<Shot> screens() {
    std::vector<Shot> v;
    auto add = [&](std::string label, int level) -> Shot& {
        Shot s;
        s.label = std::move(label);
        s.level = level;
        v.push_back(s);
        return v.back();
    };
    add("Start screen, side choice", 3).atFrame = 40;
    add("Snake side picked", 3).script = R"([{"frame": 20, "tap": "GamePanel/m_Btn_snack"}])";
    v.back().atFrame = 90;
    {
        Shot& s = add("Play as a child", 3);
        s.autoplay = true, s.side = "child", s.atFrame = 260;
    }
    {
        Shot& s = add("Play as a snake", 3);
        s.autoplay = true, s.side = "snake", s.atFrame = 260;
    }
    {
        Shot& s = add("Flip hint", 3);
        s.autoplay = true, s.side = "child", s.afterObject = "m_Img_FlipHint", s.atFrame = 10;
    }
    add("Level 1: first hint", 1).atFrame = 90;
    add("Level 2: hiding", 2).atFrame = 60;
    {
        Shot& s = add("Win", 1);
        s.autoplay = true, s.afterPanel = "WinPanel", s.atFrame = 200;
    }
    {
        Shot& s = add("Lose (child: retry)", 1);
        s.script = R"([{"frame": 20, "tap": "GamePanel/m_Btn_Play"}])";
        s.afterPanel = "LosePanel", s.atFrame = 30;
    }
    {
        // A snake that stays where it is is found within seconds on level 5, whose failures end
        // on the close-up.
        Shot& s = add("Lose (snake: revive)", 5);
        s.script = R"([{"frame": 20, "tap": "GamePanel/m_Btn_snack"}, {"frame": 30, "tap": "GamePanel/m_Btn_Play"}])";
        s.afterPanel = "LosePanel", s.atFrame = 30;
    }
    {
        Shot& s = add("Prop reward: hammer", 6);
        s.autoplay = true, s.side = "child", s.afterPanel = "GetNewPropPanel", s.atFrame = 20;
    }
    {
        Shot& s = add("Prop reward: pepper", 7);
        s.autoplay = true, s.side = "child", s.afterPanel = "GetNewPropPanel", s.atFrame = 20;
    }
    {
        Shot& s = add("Skin reward", 3);
        s.prefs = {{"SkinProgress", "0.66"}};
        s.autoplay = true, s.side = "child", s.afterPanel = "GetNewSkinPanel", s.atFrame = 20;
    }
    {
        Shot& s = add("Skin shop", 4);
        s.prefs = {{"Coin", "450"}};
        s.script = R"([{"frame": 20, "tap": "GamePanel/m_Btn_Skin"}])";
        s.afterPanel = "SkinPanel", s.atFrame = 20;
    }
    return v;
}
}  // namespace

constexpr const char* kUsage = "usage: levelshots [--out DIR] [--levels 1,2,-10] [--no-framing] [--size WxH]\n";

namespace {
// "WxH", each from 64 to 8192 pixels.
bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x') return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = w, height = h;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    fs::path out = fs::path(ProgramDir()) / ".." / "levelshots";
    std::vector<int> levels = allLevels();
    bool framing = true;
    int width = 540, height = 960;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--levels" && i + 1 < argc) {
            levels.clear();
            std::stringstream ss(argv[++i]);
            for (std::string n; std::getline(ss, n, ',');) levels.push_back(std::atoi(n.c_str()));
        } else if (a == "--size" && i + 1 < argc) {
            if (!parseSize(argv[++i], width, height)) {
                std::fprintf(stderr, "levelshots: --size wants WIDTHxHEIGHT, each 64 to 8192 pixels, not '%s'\n",
                             argv[i]);
                return 2;
            }
        } else if (a == "--no-framing") {
            framing = false;
        } else if (a == "--help" || a == "-h") {
            std::printf(
                "Writes contact sheets of every level and screen (levels.png, screens.png) and the\n"
                "framing table (framing.txt) into DIR (default: build/levelshots); --size WxH draws\n"
                "each cell at that many pixels (default 540x960).\n%s",
                kUsage);
            return 0;
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    }
    // The sheets never land among the game's content beside the binaries, nor through a file of
    // the folder that is a link to one of the content's.
    if (engine::IsInsideFolder(out.string(), ProgramDir())) {
        std::fprintf(stderr, "levelshots: cannot write into %s: it lies inside the content folder %s\n",
                     out.string().c_str(), ProgramDir().c_str());
        return 2;
    }
    for (const char* name : {"levels.png", "screens.png", "framing.txt"}) {
        if (!engine::LandsInFolder((out / name).string(), ProgramDir())) continue;
        std::fprintf(stderr, "levelshots: cannot write %s: it lies inside the content folder %s\n",
                     (out / name).string().c_str(), ProgramDir().c_str());
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fs::create_directories(out);
    const fs::path scratch = fs::temp_directory_path() / ("levelshots-" + std::to_string(::getpid()));
    const std::string programDir = ProgramDir();

    // The framing first: in play, every level, without drawing (the camera moves all the same).
    if (framing) {
        levelshots::Studio blind;
        std::ofstream table(out / "framing.txt");
        table << "# level  side   worst-outside  mean-outside  mean-walls  samples\n";
        for (int level : levels)
            for (const char* side : {"child", "snake"}) {
                if (level < 3 && std::string(side) == "snake") continue;  // no side choice there
                Shot s;
                s.level = level, s.autoplay = true, s.side = side;
                s.measureFrom = 60, s.atFrame = 1 << 30;
                const levelshots::Taken t = blind.measure(s, programDir, scratch.string());
                char line[160];
                std::snprintf(line, sizeof line, "%6d  %-6s %13.3f %13.3f %11.3f %8d\n", level, side,
                              t.framing.worstOutside, t.framing.meanOutside, t.framing.meanWalls, t.framing.samples);
                table << line;
                std::fputs(line, stdout);
            }
    }

    levelshots::Studio studio;
    std::string why;
    if (!studio.open(width, height, why)) {
        std::fprintf(stderr, "levelshots: no window to draw in (%s)\n", why.c_str());
        return 1;
    }
    std::vector<levelshots::Cell> cells;
    for (int level : levels) {
        Shot s;
        s.label = levelName(level);
        s.level = level;
        s.atFrame = 40;
        levelshots::Taken t = studio.take(s, programDir, scratch.string());
        if (!t.ok) std::fprintf(stderr, "levelshots: %s: %s\n", s.label.c_str(), t.why.c_str());
        cells.push_back({std::move(t.image)});
    }
    // Cells shrink to about the default's size on the sheets, whatever the size they were drawn at.
    auto shrink = [&](int atDefault) { return std::max(1, (atDefault * width + 270) / 540); };
    bool ok = levelshots::writeSheet((out / "levels.png").string(), cells, 8, shrink(3));
    cells.clear();
    for (const Shot& s : screens()) {
        levelshots::Taken t = studio.take(s, programDir, scratch.string());
        if (!t.ok) std::fprintf(stderr, "levelshots: %s: %s\n", s.label.c_str(), t.why.c_str());
        cells.push_back({std::move(t.image)});
    }
    ok = levelshots::writeSheet((out / "screens.png").string(), cells, 5, shrink(2)) && ok;
    fs::remove_all(scratch);
    if (!ok) {
        std::fprintf(stderr, "levelshots: cannot write the sheets into %s\n", out.string().c_str());
        return 1;
    }
    std::printf("levelshots: %s/levels.png, screens.png, framing.txt\n", out.string().c_str());
    return 0;
}
