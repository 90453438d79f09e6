/*
 * Turns a JSON list of looks into palettes of named tones and hands them out by number.
 * Looks::read passes each value through readTones and replaces the stored looks only after the
 * whole list has parsed, so a failed read changes nothing.
 */
#include "looks.h"

namespace pack {

const std::vector<Colour>* Palette::find(const std::string& name) const {
    for (const auto& [key, tones] : entries) {
        if (key == name) return &tones;
    }
    return nullptr;
}

bool readTones(const nlohmann::json& value, std::vector<Colour>& tones) {
    // A false result can leave the tones read before the bad one, so callers use them only on
    // true. An empty list is refused.
    tones.clear();
    auto one = [&](const nlohmann::json& v) {
        auto c = v.is_string() ? Colour::parse(v.get<std::string>()) : std::nullopt;
        if (c) tones.push_back(*c);
        return bool(c);
    };
    if (value.is_array()) {
        for (const auto& v : value) {
            if (!one(v)) return false;
        }
        return !tones.empty();
    }
    return one(value);
}

bool Looks::read(const nlohmann::json& list, std::string& error) {
    if (!list.is_array() || list.empty()) {
        error = "\"looks\" must be a non-empty list";
        return false;
    }
    std::vector<Look> looks;
    for (const auto& item : list) {
        if (!item.is_object()) {
            error = "a look is not an object";
            return false;
        }
        Look look;
        for (const auto& [key, value] : item.items()) {
            std::vector<Colour> tones;
            if (!readTones(value, tones)) {
                error = "look colour \"" + key + "\" is not a colour or a list of colours";
                return false;
            }
            look.palette.entries.emplace_back(key, tones);
        }
        looks.push_back(look);
    }
    looks_ = std::move(looks);
    return true;
}

const Look& Looks::get(int number) const {
    // front() always exists: looks_ starts with one default look and read refuses an empty list.
    if (number < 1 || static_cast<size_t>(number) > looks_.size()) return looks_.front();
    return looks_[static_cast<size_t>(number - 1)];
}

}  // namespace pack
