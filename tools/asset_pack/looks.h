// The four customer looks (skin, hair, dress, hair style), shared by the portraits of the rooms
// and the skeletons of the hall so that a customer looks the same in both places. They are
// read from the "looks" list of assets/skeletons.json.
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
    Colour skin{246, 210, 184, 255};
    Colour hair{122, 74, 42, 255};
    Colour dress{255, 126, 182, 255};
    Colour shoes{120, 60, 90, 255};
    std::string style = "long";  // long, pony, bun, curly
    Palette palette;             // every colour of the look, the four above among them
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
