// asset_pack --src <assets dir> --out <pack dir> [--stamp <file>] [--jobs N]
// Generates the game's asset pack from the sources in the repository.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "pack_builder.h"

// A usage error returns 2 before anything is built; otherwise the builder's result is the exit
// code.
int main(int argc, char** argv) {
    pack::PackOptions options;
    // hardware_concurrency() may return 0 when the count is unknown, which becomes 1 job here; 64
    // threads become 16. An explicit --jobs is not held to 16.
    options.jobs = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--src" && hasValue) {
            options.sourceDir = argv[++i];
        } else if (arg == "--out" && hasValue) {
            options.outDir = argv[++i];
        } else if (arg == "--stamp" && hasValue) {
            options.stampFile = argv[++i];
        } else if (arg == "--jobs" && hasValue) {
            // The lower bound is applied before the cast: -3 becomes 1 and not a huge unsigned
            // number.
            options.jobs = unsigned(std::max(1, std::atoi(argv[++i])));
        } else {
            std::fprintf(stderr,
                         "usage: asset_pack --src DIR --out DIR [--stamp FILE] [--jobs N]\n");
            return 2;
        }
    }
    if (options.sourceDir.empty() || options.outDir.empty()) {
        std::fprintf(stderr, "usage: asset_pack --src DIR --out DIR [--stamp FILE] [--jobs N]\n");
        return 2;
    }
    return pack::PackBuilder(options).run();
}
