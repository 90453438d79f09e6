// Image sizes read from the first bytes of PNG and TIFF files held in memory (textures that
// other files embed), without decoding any pixel.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace eng {

// Fills size (pixels) and returns true for a PNG or TIFF header of a plausible size; false
// with error filled ("is not a PNG or TIFF image", ...) otherwise.
bool imageSizeOf(const std::string& bytes, Size& size, std::string& error);

}  // namespace eng
