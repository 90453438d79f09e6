// A contact sheet: pictures of the same size side by side in rows, shrunk, in one PNG.
#pragma once

#include <string>
#include <vector>

namespace texts_test {

// rows[r][c] are PNG files; each cell is the picture at `scale`. False when one cannot be read
// or the sheet cannot be written.
bool writeContactSheet(const std::vector<std::vector<std::string>>& rows, float scale,
                       const std::string& out);

}  // namespace texts_test
