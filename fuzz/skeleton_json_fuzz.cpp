// A skeleton ".json" file, read against the atlases of the pack and of the seeds (so the
// regions its attachments name are there), then played.
#include "fuzz_support.h"
#include "skeleton_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::playSkeleton(std::string(fuzz::bytesOf(data, size)), fuzz::knownAtlases());
    return 0;
}
