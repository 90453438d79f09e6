// Font aliases and the font cache. Paths are looked up in a short table of the places Linux
// distributions install these packages to, then by name anywhere under the font folders.
#include "platform/render/sdl/font_library.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/render/sdl/render_log.h"
#include "platform/render/sdl/script_fonts.h"

namespace eng::sdl {

namespace {

// Finds one regular and one bold font file when the library is built, then hands out opened fonts
// from a cache. font turns an alias into one of the two paths through resolve, rounds the size and
// looks the pair up, opening the file on a miss. The library owns the open fonts, so the pointers
// it returns are valid only while some user still holds the library.
struct FontChoice {
    const char* file;
    std::array<const char*, 4> folders;
};

// First choice DejaVu Sans (fonts-dejavu-core), second GNU FreeSans (fonts-freefont-ttf).
constexpr std::array<FontChoice, 2> kRegular{{
    {"DejaVuSans.ttf",
     {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
      "/usr/share/fonts/dejavu-sans-fonts/"}},
    {"FreeSans.ttf",
     {"/usr/share/fonts/truetype/freefont/", "/usr/share/fonts/gnu-free/",
      "/usr/share/fonts/freefont/", "/usr/share/fonts/TTF/"}},
}};
constexpr std::array<FontChoice, 2> kBold{{
    {"DejaVuSans-Bold.ttf",
     {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
      "/usr/share/fonts/dejavu-sans-fonts/"}},
    {"FreeSansBold.ttf",
     {"/usr/share/fonts/truetype/freefont/", "/usr/share/fonts/gnu-free/",
      "/usr/share/fonts/freefont/", "/usr/share/fonts/TTF/"}},
}};
template <size_t N>
std::string findFont(const std::array<FontChoice, N>& choices) {
    for (const FontChoice& c : choices) {
        std::string path =
            findFontFile(c.file, {c.folders[0], c.folders[1], c.folders[2], c.folders[3]});
        if (!path.empty()) return path;
    }
    return {};
}

std::string lower(std::string s) {
    // Takes unsigned char because tolower is undefined for negative values, which bytes above 127
    // can be as plain char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

bool isBold(const std::string& alias) {
    return lower(alias).find("bold") != std::string::npos;
}

}  // namespace

std::shared_ptr<FontLibrary> FontLibrary::shared() {
    // A weak pointer, so this static does not keep the library alive; a call after the last user
    // has gone builds a new one.
    static std::weak_ptr<FontLibrary> current;
    std::shared_ptr<FontLibrary> lib = current.lock();
    if (!lib) {
        lib = std::make_shared<FontLibrary>();
        current = lib;
    }
    return lib;
}

FontLibrary::FontLibrary() {
    ready_ = TTF_Init() == 0;
    regular_ = findFont(kRegular);
    bold_ = findFont(kBold);
    // Bold names fall back to the regular face, but not the other way round: with just a bold file
    // found, regular aliases get no font.
    if (bold_.empty()) bold_ = regular_;
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit shuts the library down, and TTF_Quit is called just
    // when TTF_Init succeeded.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

std::string FontLibrary::resolve(const std::string& alias) const {
    // "GROBOLD" is the game's heavy display face; other bold names ("Arial-BoldMT") go bold
    // too; everything else, the empty name included, takes the regular face.
    return isBold(alias) ? bold_ : regular_;
}

TTF_Font* FontLibrary::font(const std::string& alias, float pixelSize, std::string_view text) {
    const Script script = scriptOf(text);
    // Text in a script the Latin face lacks takes its Noto face, shaped; without one it falls
    // back to the Latin face (and shows boxes).
    const FontFace noto = ready_ ? notoFace(script, isBold(alias)) : FontFace{};
    const FontFace face = noto.found() ? noto : FontFace{resolve(alias), 0};
    if (!ready_ || face.path.empty()) {
        if (!reported_) logRenderLine("No font found for labels (install fonts-dejavu-core)");
        reported_ = true;
        return nullptr;
    }
    const int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
    auto key = std::make_tuple(face.path, face.index, px);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* f = noto.found() ? openFace(face, px, script) : TTF_OpenFont(face.path.c_str(), px);
    if (!f && !reported_) {
        logRenderLine("Cannot open font " + face.path + ": " + TTF_GetError());
        reported_ = true;
    }
    if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    open_[key] = f;  // a failure is remembered too, so it is not retried every frame
    return f;
}

}  // namespace eng::sdl
