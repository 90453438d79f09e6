/*
 * Splits a string at newlines, renders an edge and a fill surface per line, and blits them into
 * one new ARGB surface. All edges are rendered before all fills, so the font's outline changes
 * only twice per call. The lists of lines, edges and fills share one index, which also sets each
 * line's height on the output.
 */
#include "platform/render/sdl/outlined_text.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace eng::sdl {

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Owned = std::unique_ptr<SDL_Surface, FreeSurface>;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // The rest after the last newline is added even when empty, so the list has at least one entry
    // and lines.size() - 1 cannot wrap.
    lines.push_back(text.substr(start));
    return lines;
}

// The blend of one line's glyphs, or null for an empty line.
Owned renderLine(TTF_Font* font, const std::string& line, SDL_Color colour) {
    if (line.empty()) return nullptr;
    return Owned(TTF_RenderUTF8_Blended(font, line.c_str(), colour));
}

}  // namespace

SDL_Surface* renderOutlinedText(TTF_Font* font, const std::string& text, SDL_Color fill,
                                SDL_Color edge, int edgeWidth) {
    const std::vector<std::string> lines = linesOf(text);
    const int skip = TTF_FontLineSkip(font), height = TTF_FontHeight(font);
    std::vector<Owned> fills, edges;
    int widest = 0;
    TTF_SetFontOutline(font, edgeWidth);
    for (const std::string& line : lines) edges.push_back(renderLine(font, line, edge));
    TTF_SetFontOutline(font, 0);  // the font is shared: leave it as it was
    for (const std::string& line : lines) {
        fills.push_back(renderLine(font, line, fill));
        if (edges.back() || fills.back()) {
            const Owned& e = edges[fills.size() - 1];
            widest = std::max(widest, e ? e->w : fills.back()->w + 2 * edgeWidth);
        }
    }
    if (widest == 0) return nullptr;
    // Three lines with height 20, skip 24 and edge 2 give 20 + 48 + 4 = 72.
    const int totalH = height + static_cast<int>(lines.size() - 1) * skip + 2 * edgeWidth;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, widest, totalH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Transparent, but in the edge colour: blending mixes in the colour underneath, so black here
    // would darken the soft rim.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, edge.r, edge.g, edge.b, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        const int top = static_cast<int>(i) * skip;
        for (const Owned* part : {&edges[i], &fills[i]}) {
            if (!*part) continue;
            SDL_Surface* s = part->get();
            const int inset = part == &fills[i] ? edgeWidth : 0;
            const int lineW = part == &fills[i] ? s->w + 2 * edgeWidth : s->w;
            // With widest 60, edge 2 and a fill 40 wide, lineW is 44 and the fill starts at 8 + 2
            // = 10, inside an edge starting at 8.
            SDL_Rect at{(widest - lineW) / 2 + inset, top + inset, s->w, s->h};
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(s, nullptr, out, &at);
        }
    }
    return out;
}

}  // namespace eng::sdl
