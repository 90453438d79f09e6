/*
 * Reads a whole file into memory and walks its chunks once, from the signature to the end chunk,
 * returning a short reason at the first problem. Each chunk is bounds-checked and its CRC verified
 * before its contents are used. The header chunk supplies the size, and the walk must finish
 * exactly at the end of the file.
 */
#include "png_check.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace assets_test {

namespace {

// Table-driven CRC-32 as PNG uses it. The table is built once, on the first call.
uint32_t crc32(const unsigned char* data, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

std::string checkPng(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "missing";
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 8 || !std::equal(sig, sig + 8, b.begin())) return "no PNG signature";
    size_t at = 8;
    bool header = false, data = false, end = false;
    // A chunk takes at least 12 bytes: length, type and CRC, four each.
    while (at + 12 <= b.size()) {
        const uint32_t len = be32(&b[at]);
        if (at + 12 + len > b.size()) return "a chunk runs past the end of the file";
        const std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
        // The CRC covers type and data but not the length. For the header at offset 8, that is 17
        // bytes from 12, checked against the value at 29.
        if (crc32(&b[at + 4], len + 4) != be32(&b[at + 8 + len])) return "bad CRC in " + type;
        const unsigned char* d = &b[at + 8];
        if (!header) {
            if (type != "IHDR" || len != 13) return "the first chunk is not IHDR";
            width = int(be32(d));
            height = int(be32(d + 4));
            if (d[8] != 8 || d[9] != 6) return "not 8-bit RGBA";
            header = true;
        } else if (type == "IDAT") {
            data = true;
        } else if (type == "IEND") {
            end = true;
            // Step past the end chunk before leaving, or the trailing-bytes check would fail.
            at += 12 + len;
            break;
        }
        at += 12 + len;
    }
    if (!data) return "no image data";
    if (!end) return "no end chunk";
    if (at != b.size()) return "bytes after the end chunk";
    return {};
}

}  // namespace assets_test
