// An ".atlas" file, read alone and then with a skeleton of the pack and one of the seeds whose
// attachments look their regions up in it.
#include <fstream>
#include <iterator>

#include "fuzz_support.h"
#include "skeleton_play.h"

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string skeletons[] = {
        fileText(std::string(GLIMMORA_DEFAULT_ASSETS) + "Standing_girl_1.json"),
        fileText(std::string(GLIMMORA_FUZZ_SEEDS) + "skeleton_json/mesh.json"),
    };
    const std::string atlas(fuzz::bytesOf(data, size));
    for (const std::string& json : skeletons) fuzz::playSkeleton(json, atlas);
    return 0;
}
