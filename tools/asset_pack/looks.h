// The customer looks: each one's named colours, read from the "looks" list of
// assets/skeletons.json. The hall's skeleton art is drawn in the first look's, and every other
// look gets its own by a swap of tones (region_sources.h); the portraits of the rooms are each
// look's own SVG art in the same colours.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "colour.h"

namespace pack {

// Named colours, each with its tones: the base colour first, then its lighter and deeper
// shades. The art of the first look (or germ) is drawn in its palette, and every other one gets
// its own by swapping tone for tone.
struct Palette {
    std::vector<std::pair<std::string, std::vector<Colour>>> entries;
    const std::vector<Colour>* find(const std::string& name) const;
};

// A colour value: "#rrggbb", or a list of them (the base first). False for anything else.
bool readTones(const nlohmann::json& value, std::vector<Colour>& tones);

struct Look {
    Palette palette;  // her skin, hair, dress, shoes, eyes...
};

class Looks {
  public:
    bool read(const nlohmann::json& list, std::string& error);
    // Look numbers start at 1; anything out of range gives the first look.
    const Look& get(int number) const;
    size_t size() const { return looks_.size(); }

  private:
    std::vector<Look> looks_{Look{}};
};

}  // namespace pack
