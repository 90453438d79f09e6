// zlib does the unpacking; its window-bits setting 15 + 32 accepts both a gzip and a zlib
// header. Output grows in steps and stops at the caller's limit, so a small hostile stream
// cannot ask for gigabytes.
#include "platform/data/embedded_data.h"

#include <zlib.h>

#include <array>

namespace eng {

namespace {

// Maps a byte to its 6-bit digit. Entries start as -1 to mark bytes outside the alphabet, since 0
// is the valid digit of 'A'.
constexpr std::array<signed char, 256> makeBase64Table() {
    std::array<signed char, 256> t{};
    for (auto& v : t) v = -1;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    return t;
}
constexpr std::array<signed char, 256> kBase64 = makeBase64Table();

}  // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    bool padded = false;
    for (const char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (ch == '=') {
            padded = true;
            continue;
        }
        // The cast keeps bytes of 0x80 and up from becoming negative indexes where char is signed.
        const int v = kBase64[static_cast<unsigned char>(ch)];
        // After the first '=' only blanks and more '=' may follow, so two padded runs joined
        // together are refused.
        if (v < 0 || padded) return std::nullopt;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<char>((bits >> 16) & 0xff));
            out.push_back(static_cast<char>((bits >> 8) & 0xff));
            out.push_back(static_cast<char>(bits & 0xff));
            bits = 0;
            count = 0;
        }
    }
    // Leftover digits carry 6 bits each: one is less than a byte, two hold one byte, three hold
    // two. "TWE" leaves 79236, whose shifts by 10 and 2 give 77 and 97, "Ma".
    if (count == 1) return std::nullopt;
    if (count == 2) out.push_back(static_cast<char>((bits >> 4) & 0xff));
    if (count == 3) {
        out.push_back(static_cast<char>((bits >> 10) & 0xff));
        out.push_back(static_cast<char>((bits >> 2) & 0xff));
    }
    return out;
}

bool looksCompressed(std::string_view d) {
    if (d.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(d[0]), b1 = static_cast<unsigned char>(d[1]);
    if (b0 == 0x1f && b1 == 0x8b) return true;              // gzip
    // 0x78 0x9c passes: the low nibble is 8 and 0x789c is 30876, or 996 * 31.
    return (b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0;  // zlib: deflate, checked header
}

std::optional<std::string> inflateData(std::string_view data, size_t maxBytes, std::string& error) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) {
        error = "cannot start unpacking";
        return std::nullopt;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    std::string out;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (out.size() >= maxBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Starts at 64 KiB, then doubles, clipped to the room left: with maxBytes 100000 the steps
        // are 65536 and 34464. The check above keeps grow above zero.
        const size_t grow =
            std::min<size_t>(std::max<size_t>(out.size(), 64 * 1024), maxBytes - out.size());
        const size_t at = out.size();
        out.resize(at + grow);
        // Set again on each pass, because the resize may have moved the buffer.
        z.next_out = reinterpret_cast<Bytef*>(out.data() + at);
        z.avail_out = static_cast<uInt>(grow);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(at + grow - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // the input ended before the stream
        if (rc == Z_BUF_ERROR) rc = Z_OK;                 // only the output was full
    }
    inflateEnd(&z);
    if (rc == Z_STREAM_END) return out;
    // The loop borrows Z_MEM_ERROR to mark the limit; the size test tells that from zlib itself
    // running out of memory.
    error = rc == Z_MEM_ERROR && out.size() >= maxBytes ? "unpacks to more than the limit"
            : rc == Z_DATA_ERROR || rc == Z_NEED_DICT   ? "is not valid compressed data"
                                                        : "is cut short";
    return std::nullopt;
}

}  // namespace eng
