// Fonts for writing systems that the Latin face cannot show: which script a text is written
// in, the Noto face that Debian ships for it (fonts-noto-core, fonts-noto-cjk), and opening
// that face with SDL_ttf's HarfBuzz shaping told the script and direction, so Arabic letters
// join right to left and Devanagari vowel signs compose. Shared by the label renderer and the
// asset-pack generator; needs only SDL_ttf.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng::sdl {

enum class Script { Latin, Arabic, Devanagari, Hangul, Kana, Han };

// Decodes one UTF-8 sequence at i and moves i past it; malformed bytes give U+FFFD.
uint32_t nextCodepoint(std::string_view text, size_t& i);

// The script a text needs a face for: the first of Arabic, Devanagari, Hangul, Kana and Han
// that any of its letters belongs to (Japanese mixes Han and Kana, Korean may hold Han);
// Latin when it has none of them (Latin, Cyrillic, Greek, digits).
Script scriptOf(std::string_view utf8);

// True for scripts whose letters change shape or order with their neighbours: drawn glyph by
// glyph, without shaping, they come out wrong.
bool needsShaping(Script script);

struct FontFace {
    std::string path;
    long index = 0;  // face in a collection (.ttc)
    bool found() const { return !path.empty(); }
};

// The Noto face for a script, bold or regular. Han text takes the Japanese face for the
// language "ja", the Korean one for "ko", else Simplified Chinese. Empty for Latin (callers
// keep their own face) and when the system has no such font. Needs TTF_Init.
FontFace notoFace(Script script, bool bold, std::string_view language = {});

// Opens the face at a pixel size and tells the shaper its script and direction. *shaped is
// false when this SDL_ttf was built without HarfBuzz. Null when the face cannot be opened.
TTF_Font* openFace(const FontFace& face, int pixelSize, Script script, bool* shaped = nullptr);

// The first of these folders (each ending with '/') that holds the file, else the file found
// anywhere under the system's font folders; empty when there is none.
std::string findFontFile(const char* file, std::initializer_list<const char*> folders);

}  // namespace eng::sdl
