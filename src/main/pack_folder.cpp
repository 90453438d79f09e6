// The program's own path comes from /proc/self/exe (symbolic links resolved, so a link in
// ~/bin still finds the pack); where that is missing, the pack this build made is the answer.
#include "main/pack_folder.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace glimmora {

namespace fs = std::filesystem;

namespace {

// The build puts the pack beside the program; an install, at the same place relative to it
// whatever the prefix. Empty when the program's own path is unknown.
std::vector<fs::path> packCandidates() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path folder = program.parent_path();
    return {folder / "assets", folder / GLIMMORA_PACK_FROM_PROGRAM};
}

std::string asRoot(const fs::path& folder) {
    std::string root = folder.lexically_normal().string();
    if (root.back() != '/') root += '/';
    return root;
}

}  // namespace

std::string packBesideProgram(std::string& error) {
    const std::vector<fs::path> candidates = packCandidates();
    if (candidates.empty()) return GLIMMORA_DEFAULT_ASSETS;
    std::error_code ec;
    for (const fs::path& candidate : candidates) {
        if (fs::is_directory(candidate, ec)) return asRoot(candidate);
    }
    error = "no asset pack beside the program (looked in '" + candidates[0].string() + "' and '" +
            candidates[1].lexically_normal().string() + "'); give one with --assets DIR";
    return {};
}

bool isInstalledPack(const std::string& root) {
    const std::vector<fs::path> candidates = packCandidates();
    return !candidates.empty() && root == asRoot(candidates[1]) && root != asRoot(candidates[0]);
}

}  // namespace glimmora
