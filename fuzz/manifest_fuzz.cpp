// The asset manifest (manifest.json), which gives the placeholder size of an image that is
// missing: whatever it holds, a size comes out within the engine's bounds.
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "platform/core/null/png_image_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = fuzz::scratchFolder();
    fuzz::writeFile(root + "manifest.json", fuzz::bytesOf(data, size));
    eng::PngImageSource source(root, nullptr);
    // Names the pack's manifest lists, and one that no manifest would.
    for (const char* name : {"Tap Button.png", "PopUp_Bg.png", "a", "absent-from-every.png"}) {
        eng::Size placeholder;
        if (source.probe(name, placeholder)) fuzz::fail("a missing image was found");
        for (float side : {placeholder.width, placeholder.height})
            if (!std::isfinite(side) || side < 1 || side > 32768)
                fuzz::fail("placeholder side " + std::to_string(side));
    }
    return 0;
}
