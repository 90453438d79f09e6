/*
 * Measures how far apart two pictures look, to normal sight and to three simulated kinds of colour
 * blindness. loadPicture lays an image over a background colour and keeps its alpha apart; seen
 * turns those colours into Lab for one kind of sight, and the two difference functions measure
 * distances between the results. shapeOverlap uses the alpha alone, so the kind of sight plays no
 * part in it.
 */
#include "assets/colour_vision.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace assets_test {

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Linear-RGB simulation matrices for full dichromacy.
const Matrix kDeutan{{{0.367322f, 0.860646f, -0.227968f},
                      {0.280085f, 0.672501f, 0.047413f},
                      {-0.011820f, 0.042940f, 0.968881f}}};
// Each row of these matrices sums to 1 within rounding, so greys and white come through the
// simulation unchanged.
const Matrix kProtan{{{0.152286f, 1.052583f, -0.204868f},
                      {0.114503f, 0.786281f, 0.099216f},
                      {-0.003882f, -0.048116f, 1.051998f}}};
const Matrix kTritan{{{1.255528f, -0.076749f, -0.178779f},
                      {-0.078411f, 0.930809f, 0.147602f},
                      {0.004733f, 0.691367f, 0.303900f}}};

// Undoes the sRGB curve for a channel from 0 to 1; 0.5 becomes about 0.214.
float toLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The straight piece meets the cube root at the threshold, both giving about 0.207, and turns 0
// into 16/116, which makes black's lightness 0.
float labF(float t) {
    return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f;
}

Lab toLab(std::array<float, 3> srgb, Vision v) {
    std::array<float, 3> lin{toLinear(srgb[0]), toLinear(srgb[1]), toLinear(srgb[2])};
    if (v != Vision::Normal) {
        const Matrix& m = v == Vision::Deutan ? kDeutan : v == Vision::Protan ? kProtan : kTritan;
        std::array<float, 3> out{};
        // The matrices can leave the range: pure red under kTritan gives 1.2555 and -0.0784 in its
        // first two channels, which become 1 and 0.
        for (int i = 0; i < 3; ++i)
            out[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.f, 1.f);
        lin = out;
    }
    // Dividing by the white point brings white to about 1 on all three axes, so its lightness is
    // 100 and its a and b nearly 0.
    const float x = (0.4124f * lin[0] + 0.3576f * lin[1] + 0.1805f * lin[2]) / 0.95047f;
    const float y = 0.2126f * lin[0] + 0.7152f * lin[1] + 0.0722f * lin[2];
    const float z = (0.0193f * lin[0] + 0.1192f * lin[1] + 0.9505f * lin[2]) / 1.08883f;
    const float fx = labF(x), fy = labF(y), fz = labF(z);
    return Lab{116.f * fy - 16.f, 500.f * (fx - fy), 200.f * (fy - fz)};
}

}  // namespace

const char* visionName(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal";
        case Vision::Deutan:
            return "deutan";
        case Vision::Protan:
            return "protan";
        case Vision::Tritan:
            return "tritan";
    }
    return "?";
}

Picture loadPicture(const std::string& path, const std::array<float, 3>& background) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return p;
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the
    // indexing below relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, as a surface may pad them beyond four bytes a pixel.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* px = row + x * 4;
            const float a = px[3] / 255.f;
            p.alpha.push_back(a);
            std::array<float, 3> c{};
            for (int i = 0; i < 3; ++i) c[i] = px[i] / 255.f * a + background[i] * (1 - a);
            p.rgb.push_back(c);
        }
    }
    SDL_FreeSurface(s);
    return p;
}

std::vector<Lab> seen(const Picture& p, Vision v) {
    std::vector<Lab> out;
    out.reserve(p.rgb.size());
    for (const auto& c : p.rgb) out.push_back(toLab(c, v));
    return out;
}

float deltaE(const Lab& x, const Lab& y) {
    return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) +
                     (x.b - y.b) * (x.b - y.b));
}

float meanDifference(const Picture& x, const Picture& y, Vision v) {
    // Pictures that cannot be paired pixel by pixel, a failed load among them, count as no
    // difference.
    if (x.rgb.size() != y.rgb.size() || x.rgb.empty()) return 0.f;
    const std::vector<Lab> a = seen(x, v), b = seen(y, v);
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += deltaE(a[i], b[i]);
    return float(sum / double(a.size()));
}

float meanColourDifference(const Picture& x, const Picture& y, Vision v) {
    auto mean = [v](const Picture& p) {
        const std::vector<Lab> lab = seen(p, v);
        Lab m;
        double w = 0;
        for (size_t i = 0; i < lab.size(); ++i) {
            // Only pixels at least half opaque count, so the background does not tint the mean.
            // Each picture is averaged by itself, so their sizes may differ.
            if (p.alpha[i] < 0.5f) continue;
            m.l += lab[i].l;
            m.a += lab[i].a;
            m.b += lab[i].b;
            ++w;
        }
        if (w > 0) m = Lab{float(m.l / w), float(m.a / w), float(m.b / w)};
        return m;
    };
    return deltaE(mean(x), mean(y));
}

float shapeOverlap(const Picture& x, const Picture& y) {
    if (x.alpha.size() != y.alpha.size() || x.alpha.empty()) return 1.f;
    int both = 0, either = 0;
    for (size_t i = 0; i < x.alpha.size(); ++i) {
        const bool a = x.alpha[i] > 0.5f, b = y.alpha[i] > 0.5f;
        both += a && b;
        either += a || b;
    }
    // Shared pixels over covered ones: 2 shared of 4 covered gives 0.5. Two fully transparent
    // pictures give 1, which also avoids dividing by zero.
    return either ? float(both) / float(either) : 1.f;
}

}  // namespace assets_test
