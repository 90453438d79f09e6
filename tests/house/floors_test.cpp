// The floors of src/: every #include "..." line of the sources points to its own folder or down
// a floor, never up and never sideways to a neighbour on the same floor. The floors are written
// here once; a new folder of src/ gets its place in kFloors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The lowest floor first. A folder stands for itself and everything below it, unless a longer
// entry claims a part; "x/*" makes each folder directly under x a neighbour of its own.
const std::vector<std::vector<std::string>> kFloors = {
    // The engine: knows nothing of the game.
    {"platform"},
    // Game state and saved keys, scene conventions, localised text, the scene factories.
    {"app"},
    // The calls to the Java side; custom actions, hints, particle bursts.
    {"bridge", "fx"},
    // The treatment room frame and its settings panel.
    {"rooms"},
    // The scenes: each reaches the next through the scene factories.
    {"menus", "hall", "rooms/*"},
    // The launch, the native entry points, the scene factories' definitions.
    {"launch"},
    // The JNI layer; the headless driver; the autoplay.
    {"bridge/jni", "main/driver", "main/autoplay"},
    // The monkey player, on the driver.
    {"main/monkey"},
    // The programs.
    {"main"},
};

struct Place {
    int floor = -1;
    std::string folder;  // the neighbour it belongs to ("rooms/spa", "platform")
};

// The place of a file given by its path under src/ ("rooms/spa/spa_view.h"); nullopt when its
// folder is on no floor.
std::optional<Place> placeOf(const std::string& path) {
    const std::string dir = fs::path(path).parent_path().generic_string();
    std::optional<Place> best;
    auto consider = [&](int floor, const std::string& folder) {
        const bool within = dir == folder || dir.rfind(folder + "/", 0) == 0;
        if (within && (!best || folder.size() > best->folder.size())) best = Place{floor, folder};
    };
    for (size_t f = 0; f < kFloors.size(); ++f) {
        for (const std::string& entry : kFloors[f]) {
            if (entry.size() > 2 && entry.compare(entry.size() - 2, 2, "/*") == 0) {
                const std::string parent = entry.substr(0, entry.size() - 2);
                if (dir.rfind(parent + "/", 0) != 0) continue;
                const std::string rest = dir.substr(parent.size() + 1);
                consider(static_cast<int>(f), parent + "/" + rest.substr(0, rest.find('/')));
            } else {
                consider(static_cast<int>(f), entry);
            }
        }
    }
    return best;
}

// Why `from` may not include `to` (both paths under src/), or an empty string when it may.
std::string wrongInclude(const std::string& from, const std::string& to) {
    const std::optional<Place> a = placeOf(from), b = placeOf(to);
    if (!a) return from + " is on no floor";
    if (!b) return to + " is on no floor";
    if (a->folder == b->folder || b->floor < a->floor) return "";
    return from + " includes " + to + (b->floor > a->floor ? ": up from " : ": sideways from ") +
           a->folder + " (floor " + std::to_string(a->floor) + ") to " + b->folder + " (floor " +
           std::to_string(b->floor) + ")";
}

const fs::path kSrc = fs::path(GLIMMORA_SOURCE_DIR) / "src";

struct Include {
    std::string file;    // the including file, under src/
    std::string target;  // the included file, under src/
};

// Every quoted #include of src/ that names a file of src/, resolved as the compiler does: next
// to the including file first, then from src/.
std::vector<Include> sourceIncludes() {
    static const std::regex kLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), kSrc).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, kLine)) continue;
            const fs::path beside = entry.path().parent_path() / m[1].str();
            const fs::path target = fs::exists(beside) ? beside : kSrc / m[1].str();
            if (!fs::exists(target)) continue;  // not ours: left to the compiler
            out.push_back({file, fs::relative(fs::canonical(target), fs::canonical(kSrc))
                                     .lexically_normal()
                                     .generic_string()});
        }
    }
    return out;
}

TEST(Floors, NoIncludeOfTheSourcesPointsUpOrSideways) {
    const std::vector<Include> includes = sourceIncludes();
    ASSERT_GT(includes.size(), 100u) << "the sources were not found under " << kSrc;
    std::ostringstream wrong;
    int count = 0;
    for (const Include& i : includes) {
        const std::string why = wrongInclude(i.file, i.target);
        if (why.empty()) continue;
        wrong << "\n  " << why;
        ++count;
    }
    EXPECT_EQ(count, 0) << "includes against the floors:" << wrong.str();
}

TEST(Floors, EveryFolderOfTheSourcesIsOnAFloor) {
    for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = fs::relative(entry.path(), kSrc).generic_string();
        EXPECT_TRUE(placeOf(file)) << file << ": give its folder a floor in kFloors";
    }
}

// The rule itself, on paths of the house as it stands and as it must not become.
struct RuleCase {
    const char* from;
    const char* to;
    bool allowed;
};

TEST(Floors, TheRuleTellsDownFromUpAndSideways) {
    const RuleCase cases[] = {
        {"hall/hall.cpp", "hall/hall_layout.h", true},             // its own folder
        {"hall/hall.cpp", "app/scene_factories.h", true},          // down
        {"rooms/spa/spa_view.h", "rooms/treatment_room.h", true},  // the frame lies below
        {"platform/core/node.cpp", "platform/actions/action.h", true},
        {"main/monkey/monkey.cpp", "main/driver/driver.h", true},
        {"bridge/jni/jni_entries.cpp", "launch/native_entry.h", true},
        {"rooms/treatment_room.cpp", "hall/hall.h", false},  // up
        {"app/game_state.cpp", "launch/game_app.h", false},
        {"platform/core/node.cpp", "app/game_state.h", false},
        {"hall/hall_treatment.cpp", "rooms/spa/spa_view.h", false},  // sideways: scene to scene
        {"menus/level_screen.cpp", "hall/hall.h", false},
        {"rooms/spa/spa_view.cpp", "rooms/pimple/pimple_view.h", false},  // room to room
        {"main/driver/driver.cpp", "main/autoplay/hand.h", false},
        {"elsewhere/x.cpp", "app/game_state.h", false},  // on no floor
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(wrongInclude(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
}

}  // namespace
