/*
 * Reads the looks into a local list and moves it into place only when every entry is good, so a
 * failed read leaves the earlier looks untouched.
 */
#include "looks.h"

namespace pack {

bool Looks::read(const nlohmann::json& list, std::string& error) {
    if (!list.is_array() || list.empty()) {
        error = "\"looks\" must be a non-empty list";
        return false;
    }
    std::vector<Look> looks;
    for (const auto& item : list) {
        Look look;
        // A missing key keeps the default colour and counts as success; a value that is present
        // must be a string that parses.
        auto colour = [&](const char* key, Colour& out) {
            if (!item.contains(key)) return true;
            auto c =
                item[key].is_string() ? Colour::parse(item[key].get<std::string>()) : std::nullopt;
            if (!c) {
                error = std::string("look colour \"") + key + "\" is not a colour";
                return false;
            }
            out = *c;
            return true;
        };
        if (!item.is_object() || !colour("skin", look.skin) || !colour("hair", look.hair) ||
            !colour("dress", look.dress) || !colour("shoes", look.shoes)) {
            if (error.empty()) error = "a look is not an object";
            return false;
        }
        if (item.contains("style") && item["style"].is_string()) {
            look.style = item["style"].get<std::string>();
        }
        looks.push_back(look);
    }
    looks_ = std::move(looks);
    return true;
}

const Look& Looks::get(int number) const {
    // Look 1 is index 0. With four looks, 0 and 5 both give the first, which exists because read()
    // refuses an empty list.
    if (number < 1 || static_cast<size_t>(number) > looks_.size()) return looks_.front();
    return looks_[static_cast<size_t>(number - 1)];
}

}  // namespace pack
