// A straight-alpha RGBA colour with the few operations the painters need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pack {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    // "#rgb", "#rrggbb" or "#rrggbbaa"; nothing for anything else.
    static std::optional<Colour> parse(const std::string& text);

    // Mixes towards white (amount > 0) or black (amount < 0); amount in -1..1.
    Colour lighter(float amount) const;
    Colour darker(float amount) const { return lighter(-amount); }
    Colour withAlpha(uint8_t alpha) const { return Colour{r, g, b, alpha}; }
    // Linear mix: t = 0 gives this colour, t = 1 the other.
    Colour mix(const Colour& other, float t) const;
    // Perceived brightness 0..1, to pick a readable text colour.
    float luma() const;
};

}  // namespace pack
