// Property lists through pugixml. The XML parser itself does not recurse; the conversion here
// does, so its depth is bounded.
#include "platform/data/plist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

#include "platform/data/number_text.h"
#include "platform/services/asset_limits.h"
#include "platform/services/log_text.h"
#include "platform/services/regular_file.h"

namespace eng {

// Like the other factories, sets kind_ and the one member that kind reads; the rest keep their
// defaults. The container is taken by value and moved in, so a caller that moves its own avoids a
// deep copy.
PlistValue PlistValue::makeDict(Dict d) {
    PlistValue v;
    v.kind_ = Kind::Dict;
    v.dict_ = std::move(d);
    return v;
}

PlistValue PlistValue::makeArray(Array a) {
    PlistValue v;
    v.kind_ = Kind::Array;
    v.array_ = std::move(a);
    return v;
}

// A kind other than Date or Data becomes String, so text is never stored under a kind whose
// accessors would ignore it.
PlistValue PlistValue::makeString(std::string s, Kind kind) {
    PlistValue v;
    v.kind_ = (kind == Kind::Date || kind == Kind::Data) ? kind : Kind::String;
    v.text_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeInteger(int64_t i) {
    PlistValue v;
    v.kind_ = Kind::Integer;
    v.integer_ = i;
    return v;
}

PlistValue PlistValue::makeReal(double r) {
    PlistValue v;
    v.kind_ = Kind::Real;
    v.real_ = r;
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.kind_ = Kind::Bool;
    v.bool_ = b;
    return v;
}

// The fallback is static so that the returned reference stays valid; otherwise it points into this
// value and lives no longer than it does.
const PlistValue::Dict& PlistValue::asDict() const {
    static const Dict empty;
    return kind_ == Kind::Dict ? dict_ : empty;
}

const PlistValue::Array& PlistValue::asArray() const {
    static const Array empty;
    return kind_ == Kind::Array ? array_ : empty;
}

const std::string& PlistValue::asString() const {
    static const std::string empty;
    return (kind_ == Kind::String || kind_ == Kind::Date || kind_ == Kind::Data) ? text_ : empty;
}

namespace {

// Returns a view into the caller's text, so that text must outlive it. Both ends are inclusive,
// hence the + 1: " 12\n" has b = 1 and e = 2 and gives "12".
std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// The same under every locale: a host's decimal comma must not cut "0.5" to 0.
bool readReal(std::string_view text, double& out) {
    const auto v = parseDouble(trim(text));
    if (!v) return false;
    out = *v;  // overflow gives +-infinity, which is the sensible reading
    return true;
}

// strtoll needs a terminated string, hence the copy. It leaves errno alone on success, so errno is
// cleared first or an old ERANGE would reject a good number. The end check refuses "12px" and
// "2.5"; ERANGE refuses 9223372036854775808.
bool readInteger(std::string_view text, int64_t& out) {
    const std::string s(trim(text));
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

}  // namespace

double PlistValue::asNumber(double def) const {
    switch (kind_) {
        case Kind::Integer:
            return static_cast<double>(integer_);
        case Kind::Real:
            return real_;
        case Kind::Bool:
            return bool_ ? 1.0 : 0.0;
        case Kind::String: {
            double v;
            return readReal(text_, v) ? v : def;
        }
        default:
            return def;
    }
}

int64_t PlistValue::asInteger(int64_t def) const {
    switch (kind_) {
        case Kind::Integer:
            return integer_;
        case Kind::Real:
            // Converting a double outside the int64_t range is undefined, so NaN, infinities and
            // anything near 2^63 (about 9.22e18) give def. Other reals are cut toward zero: -2.9
            // gives -2. The string "2.9", by contrast, gives def.
            if (!std::isfinite(real_) || real_ >= 9.2e18 || real_ <= -9.2e18) return def;
            return static_cast<int64_t>(real_);
        case Kind::Bool:
            return bool_ ? 1 : 0;
        case Kind::String: {
            int64_t v;
            return readInteger(text_, v) ? v : def;
        }
        default:
            return def;
    }
}

bool PlistValue::asBool(bool def) const {
    switch (kind_) {
        case Kind::Bool:
            return bool_;
        case Kind::Integer:
            return integer_ != 0;
        case Kind::Real:
            return real_ != 0;
        case Kind::String: {
            // Matching is exact apart from outer blanks: "yes" and "2" give def, though the
            // integer 2 is true.
            const auto t = trim(text_);
            if (t == "true" || t == "YES" || t == "1") return true;
            if (t == "false" || t == "NO" || t == "0") return false;
            return def;
        }
        default:
            return def;
    }
}

// The transparent std::less<> lets the map search by string_view without building a std::string.
// The pointer refers to an entry inside this value and must not outlive it.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (kind_ != Kind::Dict) return nullptr;
    auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

const PlistValue* PlistValue::at(size_t index) const {
    if (kind_ != Kind::Array || index >= array_.size()) return nullptr;
    return &array_[index];
}

size_t PlistValue::size() const {
    if (kind_ == Kind::Array) return array_.size();
    if (kind_ == Kind::Dict) return dict_.size();
    return 0;
}

namespace plist {

namespace {

// The text content of an element: its character data and CDATA sections, in order.
std::string textOf(const pugi::xml_node& node) {
    // Only direct children count, so text inside a nested element is left out. Text split around a
    // CDATA section comes back joined.
    std::string out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

// Holds the failure reason for one parse. The recursive calls share it, and each passes false
// straight up once a deeper one has failed.
struct Converter {
    std::string error;

    // Always returns false, so a failing branch can report and return in one statement; the first
    // reason is the one kept.
    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    // Picks the reading by element name and writes out only on success. Depth counts scalars too:
    // the root value is 1, so a string inside 127 nested arrays is accepted and one inside 128 is
    // refused.
    bool convert(const pugi::xml_node& node, int depth, PlistValue& out) {
        if (depth > kMaxDepth) return fail("nesting deeper than " + std::to_string(kMaxDepth));
        const std::string_view name = node.name();
        if (name == "dict") {
            PlistValue::Dict dict;
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                if (std::string_view(c.name()) != "key")
                    return fail(std::string("<") + c.name() + "> where a <key> was expected");
                std::string key = textOf(c);
                // Finds the element paired with the key. If a value is missing in mid-dict, the
                // next key lands here and convert refuses it as an unknown element.
                pugi::xml_node v = c.next_sibling();
                while (v && v.type() != pugi::node_element) v = v.next_sibling();
                if (!v) return fail("key " + quotedForLog(key) + " has no value");
                PlistValue value;
                if (!convert(v, depth + 1, value)) return false;
                // A repeated key: the later value wins.
                dict.insert_or_assign(std::move(key), std::move(value));
                // Resumes from the value, so the loop's step moves on to the next key instead of
                // reading the value as one.
                c = v;
            }
            out = PlistValue::makeDict(std::move(dict));
            return true;
        }
        if (name == "array") {
            PlistValue::Array items;
            for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                PlistValue value;
                if (!convert(c, depth + 1, value)) return false;
                items.push_back(std::move(value));
            }
            out = PlistValue::makeArray(std::move(items));
            return true;
        }
        if (name == "string") {
            out = PlistValue::makeString(textOf(node));
            return true;
        }
        if (name == "date" || name == "data") {
            // Outer blanks are dropped here, while a plain string keeps its own exactly.
            out = PlistValue::makeString(
                std::string(trim(textOf(node))),
                name == "date" ? PlistValue::Kind::Date : PlistValue::Kind::Data);
            return true;
        }
        if (name == "integer") {
            int64_t v;
            if (!readInteger(textOf(node), v))
                return fail("bad integer " + quotedForLog(trim(textOf(node))));
            out = PlistValue::makeInteger(v);
            return true;
        }
        if (name == "real") {
            double v;
            if (!readReal(textOf(node), v))
                return fail("bad real " + quotedForLog(trim(textOf(node))));
            out = PlistValue::makeReal(v);
            return true;
        }
        if (name == "true" || name == "false") {
            out = PlistValue::makeBool(name == "true");
            return true;
        }
        return fail("unknown element <" + std::string(name) + ">");
    }
};

// Lets parse failures be returned in one statement, whether or not the caller asked for a reason.
std::optional<PlistValue> report(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<PlistValue> parseString(std::string_view text, std::string* error) {
    if (error) error->clear();
    if (trim(text).empty()) return report(error, "empty property list");
    pugi::xml_document doc;
    // Whitespace is kept only where it is an element's sole content, so a string holding one blank
    // survives while indentation between elements makes no nodes.
    const unsigned flags = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_auto);
    if (!parsed)
        return report(error, std::string("malformed XML: ") + parsed.description() + " at byte " +
                                 std::to_string(parsed.offset));
    const pugi::xml_node root = doc.document_element();
    if (!root || std::string_view(root.name()) != "plist")
        return report(
            error, std::string("root element is <") + (root ? root.name() : "") + ">, not <plist>");
    pugi::xml_node value;
    // Exactly one element must sit under the root; value stays a null node until it is met.
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (value) return report(error, "<plist> holds more than one value");
        value = c;
    }
    if (!value) return report(error, "<plist> holds no value");
    // The converter reads nodes owned by doc, which therefore has to live until convert returns;
    // the resulting tree holds its own copies of the text.
    Converter conv;
    PlistValue out;
    if (!conv.convert(value, 1, out)) return report(error, conv.error);
    return out;
}

std::optional<PlistValue> parseFile(const std::string& path, std::string* error) {
    const FileBytes file = readRegularFile(path, kMaxPlistFileBytes);
    if (!file.ok) return report(error, "cannot read " + path + ": " + file.error);
    auto v = parseString(file.bytes, error);
    // parseString has already set the reason, so only the path is put in front.
    if (!v && error) *error = path + ": " + *error;
    return v;
}

}  // namespace plist

}  // namespace eng
