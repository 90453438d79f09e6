/*
 * Reads hex colour text and does the colour arithmetic for the painters. Results are computed in
 * floating point and go through channel, which limits and rounds them to a byte.
 */
#include "colour.h"

#include <algorithm>
#include <cctype>

namespace pack {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

uint8_t channel(float v) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f) + 0.5f);
}

}  // namespace

std::optional<Colour> Colour::parse(const std::string& text) {
    if (text.size() < 4 || text[0] != '#') return std::nullopt;
    std::string hex = text.substr(1);
    for (char c : hex) {
        if (hexDigit(c) < 0) return std::nullopt;
    }
    // Short form doubles each digit, so "#f80" becomes ff8800. Lengths such as 4 or 5 digits fail
    // the next check.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    auto byte = [&](size_t i) {
        return static_cast<uint8_t>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]));
    };
    Colour c{byte(0), byte(2), byte(4), 255};
    if (hex.size() == 8) c.a = byte(6);
    return c;
}

Colour Colour::lighter(float amount) const {
    const float t = std::clamp(amount, -1.f, 1.f);
    // The sign picks the target and the size how far to go: 100 at 0.25 gives 138.75, stored as
    // 139. Alpha is kept.
    const float target = t >= 0 ? 255.f : 0.f;
    const float k = t >= 0 ? t : -t;
    return Colour{channel(r + (target - r) * k), channel(g + (target - g) * k),
                  channel(b + (target - b) * k), a};
}

Colour Colour::mix(const Colour& o, float t) const {
    // Alpha is mixed like the other channels.
    auto m = [t](uint8_t x, uint8_t y) { return channel(x + (float(y) - x) * t); };
    return Colour{m(r, o.r), m(g, o.g), m(b, o.b), m(a, o.a)};
}

float Colour::luma() const {
    return (0.299f * r + 0.587f * g + 0.114f * b) / 255.f;
}

}  // namespace pack
