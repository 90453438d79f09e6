// Draws the atlas regions of the skeletons: the parts of a customer (in her look's colours)
// and of a germ. Each region fills its own canvas; the packer places them on the page.
#pragma once

#include <string>

#include "canvas.h"
#include "looks.h"

namespace pack {

void drawFigureRegion(Canvas& canvas, const std::string& region, const Look& look);
void drawGermRegion(Canvas& canvas, const std::string& region, const Colour& colour);

}  // namespace pack
