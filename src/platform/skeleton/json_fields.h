// Checked reading of skeleton JSON members: every shape is checked before it is used and any
// surprise becomes a ShapeError naming where it was, so a bad file never takes the game down.
#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/core/types.h"

namespace eng::skeleton_json {

using nlohmann::json;

// Typed readers over nlohmann::json that either return a plain value or throw ShapeError with the
// caller's where text in front. The member readers treat an absent key and an explicit null alike,
// giving the fallback or a null pointer, and throw only when a value is present but wrong. Since
// find() on a non-object just returns end(), a wrong container would read as all defaults, so
// requireObject has to come before them. colorOf chains text and hexColor.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline float number(const json& obj, const char* key, float fallback, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw ShapeError(where + ": \"" + key + "\" is not a number");
    const double v = it->get<double>();
    // NaN compares false with everything, so the magnitude test alone would let it through. The
    // bound is checked on the double, before narrowing to float.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) {
        throw ShapeError(where + ": \"" + key + "\" is out of range");
    }
    return static_cast<float>(v);
}

// For list elements, where there is no fallback: a null here throws, unlike in number().
inline float numberAt(const json& v, const std::string& where) {
    if (!v.is_number()) throw ShapeError(where + ": a list holds something other than a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9)
        throw ShapeError(where + ": a number is out of range");
    return static_cast<float>(d);
}

inline bool flag(const json& obj, const char* key, bool fallback, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    // No conversion from numbers or strings: 0, 1 and "true" all throw.
    if (!it->is_boolean()) throw ShapeError(where + ": \"" + key + "\" is not true or false");
    return it->get<bool>();
}

// An optional string member; fallback when absent or null.
inline std::string text(const json& obj, const char* key, const std::string& where,
                        const std::string& fallback = {}) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw ShapeError(where + ": \"" + key + "\" is not a string");
    return it->get<std::string>();
}

// An optional member of the given kind; null when absent.
inline const json* member(const json& obj, const char* key, json::value_t kind,
                          const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    // Type tags are compared exactly, except that number_float takes any number, because the
    // parser tags 3 as an integer and 3.0 as a float.
    if (it->type() != kind && !(kind == json::value_t::number_float && it->is_number())) {
        throw ShapeError(where + ": \"" + key + "\" has the wrong type");
    }
    // Points into obj, so it is valid only while obj lives and is not modified.
    return &*it;
}

inline void requireObject(const json& j, const std::string& where) {
    if (!j.is_object()) throw ShapeError(where + " is not an object");
}

inline void requireArray(const json& j, const std::string& where) {
    if (!j.is_array()) throw ShapeError(where + " is not a list");
}

// "RRGGBBAA" or "RRGGBB" (alpha 1).
inline Color4F hexColor(const std::string& s, const std::string& where) {
    if (s.size() != 8 && s.size() != 6) throw ShapeError(where + ": bad colour \"" + s + "\"");
    float c[4] = {1, 1, 1, 1};
    // One pass per digit pair; six digits give three passes and leave c[3] at 1. "FF8000" gives
    // 255, 128, 0, so about 1, 0.502, 0.
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            const char ch = s[i * 2 + k];
            const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                          : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                          : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                   : -1;
            if (d < 0) throw ShapeError(where + ": bad colour \"" + s + "\"");
            v = v * 16 + d;
        }
        c[i] = static_cast<float>(v) / 255.f;
    }
    return {c[0], c[1], c[2], c[3]};
}

inline Color4F colorOf(const json& obj, const char* key, const std::string& where) {
    const std::string s = text(obj, key, where);
    // Absent, null and empty text all give the default Color4F; only non-empty text can fail as a
    // bad colour.
    return s.empty() ? Color4F{} : hexColor(s, where);
}

}  // namespace eng::skeleton_json
