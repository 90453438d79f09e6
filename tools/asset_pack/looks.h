// The four customer looks (skin, hair, dress, hair style), shared by the portraits of the rooms
// and the skeletons of the hall so that a customer looks the same in both places. They are
// read from the "looks" list of assets/skeletons.json.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "colour.h"

namespace pack {

struct Look {
    Colour skin{246, 210, 184, 255};
    Colour hair{122, 74, 42, 255};
    Colour dress{255, 126, 182, 255};
    Colour shoes{120, 60, 90, 255};
    std::string style = "long";  // long, pony, bun, curly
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
