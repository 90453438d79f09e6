// Checks that a file is a whole, valid PNG: signature, chunk structure with correct CRCs,
// an 8-bit RGBA header, image data and the end chunk.
#pragma once

#include <string>

namespace assets_test {

// Empty when the file is a valid RGBA PNG; otherwise why not. Width and height are filled in.
std::string checkPng(const std::string& path, int& width, int& height);

}  // namespace assets_test
