// The program's own path comes from /proc/self/exe (symbolic links resolved, so a link in
// ~/bin still finds the pack); where that is missing, the pack this build made is the answer.
#include "main/pack_folder.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace glimmora {

namespace fs = std::filesystem;

std::string packBesideProgram(std::string& error) {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return GLIMMORA_DEFAULT_ASSETS;
    const fs::path folder = program.parent_path();
    // The build puts the pack beside the program; an install, at the same place relative to it
    // whatever the prefix.
    const std::vector<fs::path> candidates{folder / "assets", folder / GLIMMORA_PACK_FROM_PROGRAM};
    for (const fs::path& candidate : candidates) {
        if (fs::is_directory(candidate, ec)) {
            std::string root = candidate.lexically_normal().string();
            if (root.back() != '/') root += '/';
            return root;
        }
    }
    error = "no asset pack beside the program (looked in '" + candidates[0].string() + "' and '" +
            candidates[1].lexically_normal().string() + "'); give one with --assets DIR";
    return {};
}

}  // namespace glimmora
