// strtod/strtof and snprintf follow LC_NUMERIC; uselocale switches only the calling thread to
// the "C" locale for the call, so other threads and the host's own locale are untouched.
#include "platform/data/number_text.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

class InCLocale {
  public:
    InCLocale() : previous_(cLocale() ? uselocale(cLocale()) : static_cast<locale_t>(0)) {}
    ~InCLocale() {
        if (previous_) uselocale(previous_);
    }
    InCLocale(const InCLocale&) = delete;
    InCLocale& operator=(const InCLocale&) = delete;

  private:
    locale_t previous_;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != b[i]) return false;
    }
    return true;
}

// The grammar in the header, checked here so that strtod's wider one (hexadecimal, blanks,
// the locale's own decimal point) never gets a say.
bool isNumberText(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::string_view rest = text.substr(i);
    if (equalsIgnoringCase(rest, "inf") || equalsIgnoringCase(rest, "infinity") ||
        equalsIgnoringCase(rest, "nan"))
        return true;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

// strtod needs a terminated string; most numbers fit the small buffer.
template <typename T, typename Convert>
std::optional<T> parseWith(std::string_view text, Convert convert) {
    if (!isNumberText(text)) return std::nullopt;
    char small[64];
    std::string big;
    const char* start = small;
    if (text.size() < sizeof small) {
        text.copy(small, text.size());
        small[text.size()] = '\0';
    } else {
        big.assign(text);
        start = big.c_str();
    }
    const InCLocale inC;
    char* end = nullptr;
    const T v = convert(start, &end);
    if (end != start + text.size()) return std::nullopt;
    return v;
}

template <typename T>
std::string formatWith(T v, int maxDigits, std::optional<T> (*parse)(std::string_view)) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char text[48];
    auto print = [&](int digits) {
        const InCLocale inC;
        const int n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        return std::string_view(text, n > 0 ? static_cast<size_t>(n) : 0);
    };
    // More digits are never further from v, so the fewest that read back are found by halving.
    int lo = 1, hi = maxDigits;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const auto back = parse(print(mid));
        if (back && *back == v) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return std::string(print(lo));
}

}  // namespace

std::optional<double> parseDouble(std::string_view text) {
    return parseWith<double>(text, [](const char* s, char** end) { return std::strtod(s, end); });
}

std::optional<float> parseFloat(std::string_view text) {
    return parseWith<float>(text, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::string formatDouble(double v) {
    return formatWith<double>(v, 17, &parseDouble);
}

std::string formatFloat(float v) {
    return formatWith<float>(v, 9, &parseFloat);
}

}  // namespace eng
