// The parent's options in the settings store, and their names on the command line.
#include "app/comfort_options.h"

#include "platform/engine.h"

namespace glimmora {

bool comfortOn(Comfort c) {
    // The lookup goes by the enum's number, so the option table must keep the order of the enum.
    return eng::Engine::current().store().getBoolForKey(comfortOption(c).key, false);
}

void setComfort(Comfort c, bool on) {
    eng::SettingsStore& store = eng::Engine::current().store();
    store.setBoolForKey(comfortOption(c).key, on);
    store.flush();
}

// Words must match exactly: in "relaxed, tap" the second word is " tap" with its space, and is
// refused. A repeated word does no harm.
std::optional<ComfortSet> parseComfortList(const std::string& list, std::string& error) {
    ComfortSet set{};
    size_t start = 0;
    // `start` may equal the size, so "tap," gets a second round with an empty word and is refused.
    // Only a wholly empty list skips the loop.
    while (start <= list.size() && !list.empty()) {
        const size_t comma = list.find(',', start);
        const std::string word =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool known = false;
        for (const ComfortOption& o : kComfortOptions) {
            if (word != o.word) continue;
            set[static_cast<size_t>(o.which)] = true;
            known = true;
        }
        if (!known) {
            error = "'" + word + "' is no option (relaxed, tap, tilt-touch, hints)";
            return std::nullopt;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return set;
}

}  // namespace glimmora
