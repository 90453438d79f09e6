// Text extents without a font back-end: about 0.55 em per character and 1.2 em per line.
// Headless runs use it, so label sizes stay reproducible everywhere.
#pragma once

#include "platform/core/label.h"

namespace eng {

class EstimateTextMeasurer : public TextMeasurer {
  public:
    Size measure(const std::string& text, const std::string& font, float size) override;
};

}  // namespace eng
