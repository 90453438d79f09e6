// PNG: the signature, then the IHDR chunk with width and height as big-endian 32-bit numbers.
// TIFF: a byte-order mark, the offset of the first directory, and in it the ImageWidth (256)
// and ImageLength (257) entries, each one whole number of an integer type.
#include "platform/core/image_header.h"

#include <cstdint>
#include <cstring>

namespace eng {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kMaxSide = 1u << 15;  // anything larger is a corrupt header

class Bytes {
  public:
    Bytes(const std::string& b, bool bigEndian) : b_(b), big_(bigEndian) {}
    bool has(size_t at, size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    uint32_t u8(size_t at) const { return at8(at); }
    uint32_t u16(size_t at) const {
        return big_ ? (at8(at) << 8) | at8(at + 1) : (at8(at + 1) << 8) | at8(at);
    }
    uint32_t u32(size_t at) const {
        return big_ ? (u16(at) << 16) | u16(at + 2) : (u16(at + 2) << 16) | u16(at);
    }

  private:
    uint32_t at8(size_t at) const { return static_cast<unsigned char>(b_[at]); }
    const std::string& b_;
    bool big_;
};

bool plausible(uint32_t w, uint32_t h, Size& size, std::string& error) {
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        error = "has an implausible image size";
        return false;
    }
    size = {float(w), float(h)};
    return true;
}

// The value of a size entry as the decoder reads it: one number of an integer type (BYTE,
// SHORT, LONG or their signed kinds), held in the entry itself; false for anything else (the
// decoder would read something else or nothing: the header is then not trusted).
bool sizeEntry(const Bytes& r, size_t at, uint32_t& value) {
    if (r.u32(at + 4) != 1) return false;  // a count other than one
    switch (r.u16(at + 2)) {
        case 1:  // BYTE
            value = r.u8(at + 8);
            return true;
        case 3:  // SHORT
            value = r.u16(at + 8);
            return true;
        case 4:  // LONG
            value = r.u32(at + 8);
            return true;
        case 6:  // SBYTE
            value = r.u8(at + 8);
            return value < 0x80;
        case 8:  // SSHORT
            value = r.u16(at + 8);
            return value < 0x8000;
        case 9:  // SLONG
            value = r.u32(at + 8);
            return value < 0x80000000u;
        default:
            return false;
    }
}

bool tiffSize(const std::string& b, Size& size, std::string& error) {
    const Bytes r(b, b[0] == 'M');
    error = "is not a whole TIFF header";
    if (!r.has(0, 8) || r.u16(2) != 42) return false;
    const size_t dir = r.u32(4);
    if (!r.has(dir, 2)) return false;
    const size_t entries = r.u16(dir);
    bool seenW = false, seenH = false;
    uint32_t w = 0, h = 0;
    for (size_t i = 0; i < entries; ++i) {
        const size_t at = dir + 2 + i * 12;
        if (!r.has(at, 12)) return false;
        const uint32_t tag = r.u16(at);
        if (tag != 256 && tag != 257) continue;
        // A repeated tag is ignored, as the decoder ignores it: the size must be the one the
        // pixels come in.
        bool& seen = tag == 256 ? seenW : seenH;
        if (seen) continue;
        seen = true;
        if (!sizeEntry(r, at, tag == 256 ? w : h)) return false;
    }
    return plausible(w, h, size, error);
}

}  // namespace

bool imageSizeOf(const std::string& b, Size& size, std::string& error) {
    if (b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0) {
        const Bytes r(b, true);
        if (!r.has(8, 16) || b.compare(12, 4, "IHDR") != 0) {
            error = "is not a whole PNG header";
            return false;
        }
        return plausible(r.u32(16), r.u32(20), size, error);
    }
    if (b.size() >= 4 && (b.compare(0, 2, "II") == 0 || b.compare(0, 2, "MM") == 0)) {
        return tiffSize(b, size, error);
    }
    error = "is not a PNG or TIFF image";
    return false;
}

}  // namespace eng
