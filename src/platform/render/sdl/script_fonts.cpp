// Script detection by Unicode block, the Noto files per script and their places on Linux
// systems. A collection's face is picked by its family name, since the order of the faces in
// a .ttc is the packager's. Lookups are cached, under a lock: the asset generator paints on
// several threads.
#include "platform/render/sdl/script_fonts.h"

#include <array>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <tuple>

namespace eng::sdl {

namespace {

// Both ends are inclusive. The ranges in the table below do not overlap, so a code point matches
// at most one row and the order of the rows does not matter.
struct Block {
    uint32_t first, last;
    Script script;
};

constexpr std::array<Block, 16> kBlocks{{
    {0x0600, 0x06FF, Script::Arabic},
    {0x0750, 0x077F, Script::Arabic},
    {0x08A0, 0x08FF, Script::Arabic},
    {0xFB50, 0xFDFF, Script::Arabic},
    {0xFE70, 0xFEFF, Script::Arabic},
    {0x0900, 0x097F, Script::Devanagari},
    {0xA8E0, 0xA8FF, Script::Devanagari},
    {0x1100, 0x11FF, Script::Hangul},
    {0x3130, 0x318F, Script::Hangul},
    {0xAC00, 0xD7AF, Script::Hangul},
    {0x3040, 0x30FF, Script::Kana},
    {0x31F0, 0x31FF, Script::Kana},
    {0x3000, 0x303F, Script::Han},
    {0x3400, 0x4DBF, Script::Han},
    {0x4E00, 0x9FFF, Script::Han},
    {0xF900, 0xFAFF, Script::Han},
}};

// How a script is shaped and which files hold it. Latin has no row, so traitsOf gives null for it,
// notoFace an empty face, and openFace a font with its script and direction left unset.
struct ScriptTraits {
    Script script;
    const char* tag;  // ISO 15924, as HarfBuzz takes it
    bool rightToLeft;
    const char* boldFile;
    const char* regularFile;
    const char* family;  // the face wanted in a collection; null for single-face files
};

constexpr std::array<ScriptTraits, 5> kTraits{{
    {Script::Arabic, "Arab", true, "NotoSansArabic-Bold.ttf", "NotoSansArabic-Regular.ttf",
     nullptr},
    {Script::Devanagari, "Deva", false, "NotoSansDevanagari-Bold.ttf",
     "NotoSansDevanagari-Regular.ttf", nullptr},
    {Script::Hangul, "Hang", false, "NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc",
     "Noto Sans CJK KR"},
    {Script::Kana, "Kana", false, "NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc",
     "Noto Sans CJK JP"},
    {Script::Han, "Hani", false, "NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc",
     "Noto Sans CJK SC"},
}};

// Where Debian, Fedora and Arch put the Noto fonts.
constexpr std::initializer_list<const char*> kNotoFolders{
    "/usr/share/fonts/truetype/noto/",
    "/usr/share/fonts/opentype/noto/",
    "/usr/share/fonts/noto/",
    "/usr/share/fonts/noto-cjk/",
    "/usr/share/fonts/google-noto/",
    "/usr/share/fonts/google-noto-cjk/",
    "/usr/share/fonts/google-noto-sans-cjk-fonts/"};
// Searched recursively after the folders a caller names. These are opened as directories, so
// unlike kNotoFolders, which are joined to a file name by plain concatenation, they need no
// trailing slash.
constexpr std::array<const char*, 3> kFontRoots{"/usr/share/fonts", "/usr/local/share/fonts",
                                                "/usr/lib/fonts"};

const ScriptTraits* traitsOf(Script script) {
    for (const ScriptTraits& t : kTraits)
        if (t.script == script) return &t;
    return nullptr;
}

bool isFile(const std::string& path) {
    // The error_code overload makes a missing or unreadable path count as "no file" instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The index of the face of that family in a collection; -1 when it has none.
long faceIndexOf(const std::string& path, const char* family) {
    // Face 0 is opened only to learn how many faces there are. The size of 12 has no effect on the
    // result, since only names are read.
    TTF_Font* first = TTF_OpenFontIndex(path.c_str(), 12, 0);
    if (!first) return -1;
    const long faces = TTF_FontFaces(first);
    TTF_CloseFont(first);
    for (long i = 0; i < faces; ++i) {
        TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, i);
        if (!f) continue;
        const char* name = TTF_FontFaceFamilyName(f);
        // Compared before the font is closed, because the name belongs to the font.
        const bool match = name && std::string_view(name) == family;
        TTF_CloseFont(f);
        if (match) return i;
    }
    return -1;
}

// Guards the cache in notoFace. It is held during the disk search too, so threads asking for the
// same face wait for one search instead of repeating it.
std::mutex cacheMutex;

}  // namespace

// Decodes one UTF-8 sequence at i and moves i past it; i must be less than s.size(). For E3 81 82
// the lead byte gives 3 with two bytes to follow, then 0xC1, then 0x3042.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    if (c >= 0x80 && extra == 0) return 0xFFFD;
    while (extra-- > 0) {
        // The byte that breaks a sequence is not consumed, so the next call decodes it afresh and
        // a cut-off character does not swallow its neighbour.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

Script scriptOf(std::string_view utf8) {
    // Indexed by the enum's value, so every Script in kBlocks must be below 6.
    bool seen[6] = {};
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = nextCodepoint(utf8, i);
        // The lowest block starts at 0x0600, so Latin text skips the table.
        if (cp < 0x0600) continue;
        for (const Block& b : kBlocks)
            if (cp >= b.first && cp <= b.last) seen[static_cast<int>(b.script)] = true;
    }
    // The order is the priority in mixed text. Kana comes before Han, so Japanese text with both
    // counts as Kana; one Arabic letter outweighs everything else.
    for (Script s : {Script::Arabic, Script::Devanagari, Script::Hangul, Script::Kana, Script::Han})
        if (seen[static_cast<int>(s)]) return s;
    return Script::Latin;
}

bool needsShaping(Script script) {
    return script == Script::Arabic || script == Script::Devanagari;
}

FontFace notoFace(Script script, bool bold, std::string_view language) {
    // Han characters are shared between languages, so the language picks the regional face. This
    // happens before the cache key is built: Han with "ja" uses the same entry as Kana.
    if (script == Script::Han && language == "ja") script = Script::Kana;
    if (script == Script::Han && language == "ko") script = Script::Hangul;
    const ScriptTraits* traits = traitsOf(script);
    if (!traits) return {};

    std::lock_guard<std::mutex> lock(cacheMutex);
    static std::map<std::tuple<Script, bool>, FontFace> cache;
    const auto key = std::make_tuple(script, bold);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    FontFace face;
    // Bold falls back to regular when its file is missing or lacks the wanted family.
    for (const char* file : {bold ? traits->boldFile : traits->regularFile, traits->regularFile}) {
        face.path = findFontFile(file, kNotoFolders);
        if (face.path.empty()) continue;
        face.index = traits->family ? faceIndexOf(face.path, traits->family) : 0;
        if (face.index >= 0) break;
        face = {};
    }
    // Failures are cached as well, so a missing font costs one directory walk; a font installed
    // later is not noticed until the program restarts.
    cache[key] = face;
    return face;
}

// The caller owns the returned font and must close it. A font that cannot be shaped is still
// returned, with shaped false, so the caller can decide what to do.
TTF_Font* openFace(const FontFace& face, int pixelSize, Script script, bool* shaped) {
    if (shaped) *shaped = false;
    if (!face.found()) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font) return nullptr;
    const ScriptTraits* traits = traitsOf(script);
    if (!traits) return font;
    // Both calls fail (-1) only when SDL_ttf has no HarfBuzz.
    const bool ok = TTF_SetFontScriptName(font, traits->tag) == 0 &&
                    TTF_SetFontDirection(
                        font, traits->rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR) == 0;
    if (shaped) *shaped = ok;
    return font;
}

std::string findFontFile(const char* file, std::initializer_list<const char*> folders) {
    for (const char* folder : folders) {
        std::string path = std::string(folder) + file;
        if (isFile(path)) return path;
    }
    for (const char* root : kFontRoots) {
        std::error_code ec;
        // A root that does not exist sets ec, which skips the loop; an error during the walk ends
        // this root and moves on to the next.
        std::filesystem::recursive_directory_iterator it(
            root, std::filesystem::directory_options::skip_permission_denied, ec);
        for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == file && isFile(it->path().string()))
                return it->path().string();
        }
    }
    return {};
}

}  // namespace eng::sdl
