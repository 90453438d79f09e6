// The text table is parsed once and kept: lookups come while popups and rooms are built, and
// the autoplay builds hundreds of them. It is read again only when the file changes (a test
// or a tool writing another table).
#include "app/multi_language.h"

#include <filesystem>
#include <optional>

#include "app/game_state.h"
#include "app/language_id.h"
#include "platform/data/plist.h"
#include "platform/engine.h"

namespace glimmora {

namespace {

constexpr const char* kTextTable = "MultiLanguage.plist";

const std::string* textAt(const eng::PlistValue& texts, int id) {
    const eng::PlistValue* entry = texts.at(static_cast<size_t>(id));
    return (entry != nullptr && entry->isString()) ? &entry->asString() : nullptr;
}

// The table as last read, with what identifies the file it came from.
struct ReadTable {
    std::string path;
    std::filesystem::file_time_type written;
    std::uintmax_t bytes = 0;
    std::optional<eng::PlistValue> table;
    std::string error;
    // The engine whose log was told of the failure: once per read, not once per lookup.
    const eng::Engine* told = nullptr;
};

ReadTable& textTable(const std::string& path) {
    static ReadTable kept;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    const std::uintmax_t bytes = ec ? 0 : std::filesystem::file_size(path, ec);
    if (kept.path == path && !ec && kept.written == written && kept.bytes == bytes) return kept;
    kept = ReadTable{};
    kept.path = path;
    if (!ec) kept.written = written, kept.bytes = bytes;
    kept.table = eng::plist::parseFile(path, &kept.error);
    // A file that cannot be looked at is read again next time (it may come back).
    if (ec) kept.path.clear();
    return kept;
}

}  // namespace

std::string TesselMultiLanguageString(const std::string& key) {
    // The same rule as the launch, so a language picked meanwhile shows at once.
    useLanguage(chosenLanguageID());

    eng::Engine& engine = eng::Engine::current();
    ReadTable& read = textTable(engine.assetPath(kTextTable));
    if (!read.table) {
        if (read.told != &engine)
            engine.platform().log("text table unreadable (%s); showing \"%s\"", read.error.c_str(),
                                  key.c_str());
        read.told = &engine;
        return key;
    }
    const eng::PlistValue* texts = read.table->find(key);
    if (texts == nullptr || !texts->isArray()) return key;
    if (const std::string* text = textAt(*texts, LanguageID)) return *text;
    if (const std::string* english = textAt(*texts, kEnglishLanguageId)) return *english;
    return key;
}

}  // namespace glimmora
