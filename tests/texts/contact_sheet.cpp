/*
 * Loads the pictures one by one, scales each into its cell of a grid on a single surface and saves
 * that as a PNG; the top-left picture sets the cell size for all.
 */
#include "texts/contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace texts_test {

namespace {
using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
constexpr int kGap = 4;
}  // namespace

bool writeContactSheet(const std::vector<std::vector<std::string>>& rows, float scale,
                       const std::string& out) {
    if (rows.empty() || rows[0].empty()) return false;
    Surface first(IMG_Load(rows[0][0].c_str()), SDL_FreeSurface);
    if (!first) return false;
    const int cellW = int(first->w * scale), cellH = int(first->h * scale);
    size_t columns = 0;
    // Rows may differ in length: the longest sets the width, and shorter ones leave background at
    // their right.
    for (const auto& row : rows) columns = std::max(columns, row.size());
    // Each cell brings one gap and the last term closes the edge: three cells 100 wide make 3 *
    // 104 + 4 = 316 pixels.
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, int(columns) * (cellW + kGap) + kGap,
                                                 int(rows.size()) * (cellH + kGap) + kGap, 32,
                                                 SDL_PIXELFORMAT_ARGB8888),
                  SDL_FreeSurface);
    if (!sheet) return false;
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 40, 40, 48));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            Surface shot(IMG_Load(rows[r][c].c_str()), SDL_FreeSurface);
            // Saving comes after the loop, so a failed load leaves no partial sheet.
            if (!shot) return false;
            SDL_Rect at{kGap + int(c) * (cellW + kGap), kGap + int(r) * (cellH + kGap), cellW,
                        cellH};
            SDL_BlitScaled(shot.get(), nullptr, sheet.get(), &at);
        }
    }
    return IMG_SavePNG(sheet.get(), out.c_str()) == 0;
}

}  // namespace texts_test
