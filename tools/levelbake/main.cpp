// levelbake: bakes level sources into the scene files that shpack packs.
//
//   levelbake --out DIR --resources DIR [--rules FILE] [--nav-out DIR] [--panel PATH] [--times]
//             LEVEL.json...
//
// Writes DIR/NAME.json for every source that passes its checks, and with --rules the table of
// every level's rules (LevelRules) once all of them pass. With --nav-out (the built-in resources
// folder the game reads) every level's first walkable mesh goes to its Navigation/NAME.navmesh
// (empty for a level without one), which the scene then names. Every failing level is
// reported on standard error as "<level name>: <reason>", and any failure gives exit code 1
// (2 for a bad command line).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../packer/AtomicFile.h"
#include "LevelBake.h"
#include "core/LevelRules.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace {

struct Options {
    std::filesystem::path out;
    std::filesystem::path rules;   ///< where the table of every level's rules goes; empty: nowhere
    std::filesystem::path navOut;  ///< the resources folder the baked meshes go to; empty: none
    std::string resources;
    std::string panel = "UIPanel/GamePanel";
    bool times = false;
    std::vector<std::filesystem::path> sources;
};

constexpr const char* kUsage =
    "usage: levelbake --out DIR --resources DIR [--rules FILE] [--nav-out DIR] [--panel PATH] [--times] "
    "LEVEL.json...";

// Empty on success, else the usage problem.
std::string parseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" || arg == "--resources" || arg == "--panel" || arg == "--rules" || arg == "--nav-out") {
            if (i + 1 >= argc) return std::string(arg) + " needs a value";
            const char* value = argv[++i];
            if (arg == "--out")
                opt.out = value;
            else if (arg == "--resources")
                opt.resources = value;
            else if (arg == "--rules")
                opt.rules = value;
            else if (arg == "--nav-out")
                opt.navOut = value;
            else
                opt.panel = value;
        } else if (arg == "--times") {
            opt.times = true;
        } else if (arg.starts_with("--")) {
            return "unknown option " + std::string(arg);
        } else {
            opt.sources.emplace_back(arg);
        }
    }
    if (opt.out.empty()) return "--out is required";
    if (opt.resources.empty()) return "--resources is required";
    if (opt.sources.empty()) return "no level sources given";
    return {};
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int run(const Options& opt) {
    const auto start = std::chrono::steady_clock::now();
    // The game's warnings while a level loads are what the checks read; none reach the terminal.
    engine::log::setQuiet(true);
    engine::Resources::setRoot(opt.resources);

    levelbake::CheckOptions check;
    std::string why;
    check.snakeRowIcons = levelbake::snakeRowIcons(why, opt.panel);
    if (check.snakeRowIcons < 0) {
        std::fprintf(stderr, "levelbake: %s\n", why.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(opt.out, ec);
    if (ec) {
        std::fprintf(stderr, "levelbake: cannot create %s: %s\n", opt.out.string().c_str(), ec.message().c_str());
        return 1;
    }

    int failed = 0;
    std::vector<LevelRule> rules;
    for (const auto& source : opt.sources) {
        const auto t0 = std::chrono::steady_clock::now();
        levelbake::BakeResult r = levelbake::bakeFile(source, check);
        const std::string stem = source.stem().string();
        const auto navTarget = opt.navOut / levelbake::navMeshResource(stem);
        if (r.error.empty() && !opt.navOut.empty()) {
            // Written for every level (empty without a mesh), so that the build finds each file.
            std::filesystem::create_directories(navTarget.parent_path(), ec);
            r.error = shpack::writeFileAtomically(
                navTarget, {reinterpret_cast<const std::uint8_t*>(r.navMesh.data()), r.navMesh.size()});
            if (!r.error.empty()) r.error = stem + ": " + r.error;
            if (!r.navMesh.empty()) levelbake::nameNavMesh(r.scene, levelbake::navMeshResource(stem));
        }
        if (r.error.empty()) {
            const std::string text = r.scene.dump(1) + "\n";
            const auto target = opt.out / (source.stem().string() + ".json");
            r.error =
                shpack::writeFileAtomically(target, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
            if (!r.error.empty()) r.error = source.stem().string() + ": " + r.error;
        }
        if (!r.error.empty()) {
            // No bake of an earlier, passing version stays behind to be packed (or to look
            // up to date to the build).
            std::filesystem::remove(opt.out / (source.stem().string() + ".json"), ec);
            if (!opt.navOut.empty()) std::filesystem::remove(navTarget, ec);
            std::fprintf(stderr, "%s\n", r.error.c_str());
            ++failed;
        } else {
            if (r.rules) rules.push_back(*r.rules);
            if (opt.times) std::printf("levelbake: %-12s %7.1f ms\n", source.stem().string().c_str(), msSince(t0));
        }
    }
    // The table of every level's rules, from the levels that baked: a failed level fails the
    // build anyway, and a table that does not hold together (a `next` to no level, a loop with a
    // gap) is the set's problem, named as such.
    if (!opt.rules.empty() && !failed) {
        std::string why;
        auto table = LevelRules::Make(std::move(rules), why);
        if (!table) {
            std::filesystem::remove(opt.rules, ec);
            std::fprintf(stderr, "levelbake: the levels' rules: %s\n", why.c_str());
            return 1;
        }
        const std::string text = table->ToJson().dump(1) + "\n";
        if (std::string bad = shpack::writeFileAtomically(
                opt.rules, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
            !bad.empty()) {
            std::fprintf(stderr, "levelbake: %s\n", bad.c_str());
            return 1;
        }
    }
    const std::size_t baked = opt.sources.size() - static_cast<std::size_t>(failed);
    std::printf("levelbake: %zu level(s) baked into %s in %.0f ms", baked, opt.out.string().c_str(), msSince(start));
    if (failed) std::printf(", %d failed", failed);
    std::printf("\n");
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::printf("Checks and bakes level sources into scene files and the rules table.\n%s\n", kUsage);
            return 0;
        }
    Options opt;
    if (std::string why = parseArgs(argc, argv, opt); !why.empty()) {
        std::fprintf(stderr, "levelbake: %s\n%s\n", why.c_str(), kUsage);
        return 2;
    }
    try {
        return run(opt);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelbake: %s\n", e.what());
        return 1;
    }
}
