// Apple XML property lists (the particle emitters, the text table, asset tool input) read
// into a small tree of values. Malformed input gives nullopt and a reason, never a crash.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PlistValue {
  public:
    enum class Kind { Dict, Array, String, Integer, Real, Bool, Date, Data };
    using Dict = std::map<std::string, PlistValue, std::less<>>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;  // an empty string
    static PlistValue makeDict(Dict d);
    static PlistValue makeArray(Array a);
    static PlistValue makeString(std::string s, Kind kind = Kind::String);  // String/Date/Data
    static PlistValue makeInteger(int64_t v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isString() const { return kind_ == Kind::String; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Real; }

    // Empty containers / empty text when the value is of another kind.
    const Dict& asDict() const;
    const Array& asArray() const;
    // The text of a string, date or data element (dates and data are not decoded).
    const std::string& asString() const;
    // Integers and reals; bools give 0 / 1; a string holding a whole number is read too
    // (some tools write numbers as strings); anything else gives def.
    double asNumber(double def = 0) const;
    int64_t asInteger(int64_t def = 0) const;
    // Bools; numbers are true when non-zero; strings "true", "YES", "1"; else def.
    bool asBool(bool def = false) const;

    // A dict's entry, or null (also for non-dicts).
    const PlistValue* find(std::string_view key) const;
    // An array's item, or null when out of range (also for non-arrays).
    const PlistValue* at(size_t index) const;
    // Items of an array or entries of a dict; 0 otherwise.
    size_t size() const;

  private:
    Kind kind_ = Kind::String;
    std::string text_;
    int64_t integer_ = 0;
    double real_ = 0;
    bool bool_ = false;
    Array array_;
    Dict dict_;
};

namespace plist {

// Deeper nesting than this is refused as malformed.
inline constexpr int kMaxDepth = 128;

// The root value of the property list. On failure returns nullopt and, if error is given,
// sets it to a one-line reason.
std::optional<PlistValue> parseString(std::string_view text, std::string* error = nullptr);
// Only a regular file of at most kMaxPlistFileBytes is read (asset_limits.h).
std::optional<PlistValue> parseFile(const std::string& path, std::string* error = nullptr);

}  // namespace plist

}  // namespace eng
