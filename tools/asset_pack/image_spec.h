// One image of the pack as the manifest (assets/images.tsv) describes it, and the reader of
// that manifest. A line is: name, width, height, kind, colour, label, then key=value params,
// separated by tabs (params by spaces). "{a..b}" in the name makes one image per number;
// "{}" in the label is replaced by the number; a value written "x|y|z" picks by the number.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "colour.h"

namespace pack {

struct ImageSpec {
    std::string name;
    int width = 0, height = 0;
    std::string kind;
    Colour colour{200, 200, 200, 255};
    std::string label;
    std::map<std::string, std::string> params;
    int index = -1;  // the number of an expanded "{a..b}" name, else -1
    int line = 0;    // where it was written, for messages
    // The SVG art source that replaces the kind's drawing (assets/art/<stem>.svg), if any.
    std::string art;

    std::string param(const std::string& key, const std::string& fallback = "") const;
    float number(const std::string& key, float fallback) const;
    bool has(const std::string& key) const { return params.count(key) != 0; }
    // The hex colour of a param, or the fallback when absent or unreadable.
    Colour colourParam(const std::string& key, const Colour& fallback) const;
    // "a,b,c" as numbers.
    std::vector<float> numbers(const std::string& key) const;
    // The text that the recipe is made of: changing any of it redraws the image.
    std::string recipe() const;
};

class ImageManifest {
  public:
    // Reads and expands the manifest; false with a message naming the line on any error.
    static bool read(const std::string& path, std::vector<ImageSpec>& out, std::string& error);
};

}  // namespace pack
