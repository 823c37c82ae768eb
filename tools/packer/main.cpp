// shpack: bakes scene files into a scrambled content bundle and writes the manifest bundle.
//
//   shpack --out DIR --bundle NAME [--manifest] SCENE.json...
//
// writes DIR/ABundles/NAME (scrambled) and, with --manifest, the plain DIR/ABundles/ABundles
// listing NAME. Any scene that fails the scene check stops it before anything is written.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "AtomicFile.h"
#include "ScenePack.h"
#include "engine/bundles/BundleFile.h"
#include "engine/bundles/Manifest.h"
#include "engine/bundles/SafeName.h"
#include "engine/bundles/Scramble.h"

namespace {

// Filled in by parseArgs, which checks it as a whole at its end; run relies on those checks.
struct Options {
    std::filesystem::path out;
    std::string bundle;
    bool manifest = false;
    std::vector<std::filesystem::path> scenes;
};

constexpr const char* kUsage = "usage: shpack --out DIR --bundle NAME [--manifest] SCENE.json...";

// Hands the exit code back so that callers can write `return fail(...)`. Failed work exits with 1,
// a bad command line passes 2.
int fail(const std::string& why, int code = 1) {
    std::fprintf(stderr, "shpack: %s\n", why.c_str());
    return code;
}

// Empty on success, else the usage problem.
std::string parseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" || arg == "--bundle") {
            // The next argument is taken as the value whatever it looks like: `--out --manifest`
            // names a folder `--manifest`. A repeated option overwrites the earlier value.
            if (i + 1 >= argc) return std::string(arg) + " needs a value";
            const char* value = argv[++i];
            if (arg == "--out")
                opt.out = value;
            else
                opt.bundle = value;
        } else if (arg == "--manifest") {
            opt.manifest = true;
        } else if (arg.starts_with("--")) {
            // Has to come after the known options. An argument with a single dash, such as `-x`,
            // falls through and counts as a scene path.
            return "unknown option " + std::string(arg);
        } else {
            opt.scenes.emplace_back(arg);
        }
    }
    if (opt.out.empty()) return "--out is required";
    if (opt.bundle.empty()) return "--bundle is required";
    if (std::string why = engine::unsafeNameReason(opt.bundle); !why.empty()) {
        return "bundle name " + engine::quotedName(opt.bundle) + " " + why;
    }
    // Bundle and manifest share one folder, so with equal names the manifest would overwrite the
    // bundle.
    if (opt.bundle == engine::kManifestBundleName) return "the bundle cannot take the manifest's name";
    if (opt.scenes.empty()) return "no scene files given";
    return {};
}

int run(const Options& opt) {
    // Packing happens in memory before the folder is made, so a bad scene leaves the disk
    // untouched.
    shpack::ScenePackResult scenes = shpack::packScenes(opt.scenes);
    if (!scenes.error.empty()) return fail(scenes.error);

    std::vector<std::uint8_t> bundle = engine::writeBundle(scenes.entries);
    // Scrambles the bytes in place; the manifest below is written without this step.
    engine::scramble(bundle);

    const std::filesystem::path folder = opt.out / engine::kBundleFolderName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());

    if (std::string why = shpack::writeFileAtomically(folder / opt.bundle, bundle); !why.empty()) {
        return fail(why);
    }
    // Written after the bundle, so a failed bundle write leaves an older manifest alone. If this
    // second write fails, the new bundle stays in place.
    if (opt.manifest) {
        const auto manifest = engine::writeManifest({opt.bundle});
        const auto path = folder / engine::kManifestBundleName;
        if (std::string why = shpack::writeFileAtomically(path, manifest); !why.empty()) {
            return fail(why);
        }
    }
    std::printf("shpack: %zu scene(s) into %s\n", scenes.entries.size(), (folder / opt.bundle).string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Looks through the whole command line before parsing, so help wins even beside arguments that
    // parseArgs would refuse.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::printf("Packs scene files into a scrambled content bundle (or the manifest bundle) in DIR.\n%s\n",
                        kUsage);
            return 0;
        }
    Options opt;
    if (std::string why = parseArgs(argc, argv, opt); !why.empty()) {
        return fail(why + "\n" + kUsage, 2);
    }
    // Exceptions from the packing or the file paths end as a one-line message and exit code 1.
    try {
        return run(opt);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
