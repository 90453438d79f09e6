// A skeleton ".json" file, against the atlases of the pack and of the seeds, played and drawn
// through the software renderer, scaled and turned (see draw_check.h for what a frame may
// cost).
#include "fuzz_support.h"
#include "skeleton_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::drawSkeleton(std::string(fuzz::bytesOf(data, size)), fuzz::knownAtlases());
    return 0;
}
