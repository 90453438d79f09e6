// UTF-8 <-> UTF-16 for the JNI boundary; malformed input is replaced, never trusted.
#include "bridge/jni/jni_strings.h"

#include <vector>

namespace glimmora::jni {

namespace {

// Converts text between UTF-8 and UTF-16 and wraps the two conversions for Java strings. Each
// direction decodes one code point at a time and encodes it anew, putting U+FFFD where the input
// is broken, so neither reports an error. The conversions need no VM; only newJavaString and
// toUtf8 touch JNI. Lengths are passed explicitly throughout, so an embedded NUL survives both
// ways.
constexpr char32_t kReplacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, which splits into 0x3D
        // and 0x200 and gives D83D DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// The lead byte tells the length and each following byte carries six bits: U+20AC gives E2 82 AC.
// Callers replace lone surrogates before they get here.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    // Enough for any input, as no sequence gives more UTF-16 units than it has bytes; four bytes
    // give two units.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b0 = s[i];
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte (this rules out
        // overlong forms, surrogates and code points past U+10FFFF).
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        // C0 and C1 are left out because they could only encode values below 0x80, which have a
        // one-byte form.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            cp = b0 & 0x0F;
            // A smaller second byte after E0 would give a value below 0x800; after ED, one above
            // 0x9F would give a surrogate.
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        }
        // A stray continuation byte, C0, C1 or F5 and up: one byte is used up, so the loop moves
        // on.
        if (len == 0) {
            appendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k < len; ++k) {
            // Text that ends inside a sequence is handled like a wrong byte.
            if (i + k >= n) break;
            const unsigned char b = s[i + k];
            const unsigned char min = k == 1 ? lo : 0x80;
            const unsigned char max = k == 1 ? hi : 0xBF;
            if (b < min || b > max) break;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (k < len) {
            // One replacement for the valid prefix of a broken sequence.
            appendUtf16(out, kReplacement);
            // The byte that broke the sequence is not skipped but read again as a new start: E2 82
            // 41 gives U+FFFD and then "A". k is at least 1, so the loop advances.
            i += k;
            continue;
        }
        appendUtf16(out, cp);
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(const char16_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char16_t u = text[i];
        // The length test comes before the read of the next unit, so a high surrogate at the very
        // end counts as unpaired.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low surrogate was used up with the high one.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    const std::u16string u16 = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The length counts UTF-16 units, not bytes or characters.
    return env->NewString(reinterpret_cast<const jchar*>(u16.data()),
                          static_cast<jsize>(u16.size()));
}

std::string toUtf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    const jsize length = env->GetStringLength(s);
    std::vector<jchar> chars(static_cast<size_t>(length));
    // Copies the units into our own buffer, so nothing has to be released afterwards.
    env->GetStringRegion(s, 0, length, chars.data());
    return utf16ToUtf8(reinterpret_cast<const char16_t*>(chars.data()),
                       static_cast<size_t>(length));
}

}  // namespace glimmora::jni
