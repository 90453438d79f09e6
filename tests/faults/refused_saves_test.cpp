// A writable folder that refuses every write, read-only or full: the game plays a whole round
// of its saves on, each refused save said in one log line (the store's, or the picture's), and
// nothing saved before is lost. The number of refused saves is the number a writable folder
// takes in the same round, counted by tracing it.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/log_lines.h"
#include "faults/refusing_folder.h"
#include "faults/save_killer.h"
#include "faults/save_round.h"
#include "faults/scratch_folder.h"
#include "platform/engine.h"

namespace faults {
namespace {

using nlohmann::json;

// The log, with the writable folder's path written as "DATA/" (the runs use different ones).
std::vector<std::string> logOf(glimmora::Driver& driver) {
    const std::string& folder = driver.dataFolder();
    std::vector<std::string> lines;
    for (const eng::LogEvent& e : driver.engine().events().logs) {
        std::string line = e.text;
        for (size_t at; (at = line.find(folder)) != std::string::npos;)
            line.replace(at, folder.size(), "DATA/");
        lines.push_back(line);
    }
    return lines;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

struct Case {
    const char* name;
    Refusal refusal;
};
const Case kCases[] = {{"ReadOnly", Refusal::ReadOnly}, {"Full", Refusal::Full}};

class RefusedSaves : public ::testing::TestWithParam<Case> {};

TEST_P(RefusedSaves, TheGamePlaysOnAndSaysEachRefusedSaveOnce) {
    // Progress saved by a first round, on a folder that takes writes.
    ScratchFolder first;
    const TracedRun made = runUntraced(
        [&] { childDriver = std::make_unique<glimmora::Driver>(optionsFor(first.root())); },
        playSaveRound);
    ASSERT_TRUE(made.finished) << made.how;
    const Files saved = first.files();
    ASSERT_TRUE(saved.count("settings.json"));

    // The same second round on a copy that takes writes: the saves it makes, and its log.
    ScratchFolder writable;
    writable.fill(saved);
    int storeSaves = 0, pictureSaves = 0;
    std::string cleanLog;
    const TracedRun counted = runKilledAt(
        writable.root(), 0,
        [&] { childDriver = std::make_unique<glimmora::Driver>(optionsFor(writable.root())); },
        [](int report) {
            playSaveRound(report);
            writeReport(
                report,
                json(logOf(*childDriver)).dump(-1, ' ', false, json::error_handler_t::replace));
        },
        [&](long, const std::string& line) {
            std::istringstream words(line);
            std::string what, from, to;
            words >> what >> from >> to;
            if (what != "rename") return;
            storeSaves += to == "settings.json";
            pictureSaves += to.ends_with(".png");
        });
    if (!counted.traced) GTEST_SKIP() << "cannot trace a child here: " << counted.how;
    ASSERT_TRUE(counted.finished) << counted.how;
    ASSERT_GT(storeSaves, 0);
    ASSERT_GT(pictureSaves, 0);
    const json clean = json::parse(counted.report.substr(counted.report.find('[')));

    // And on a copy that refuses them.
    ScratchFolder refusing;
    refusing.fill(saved);
    static std::string how;
    const TracedRun refused = runUntraced(
        [&] {
            how = makeRefusing(refusing.root(), GetParam().refusal);
            childDriver = std::make_unique<glimmora::Driver>(optionsFor(refusing.root()));
        },
        [&](int report) {
            json out = {{"how", how}};
            if (!how.empty()) {
                refusedWritesExpected = true;
                playSaveRound(report);
                out["log"] = logOf(*childDriver);
                out["running"] = childDriver->state()["running"];
                // Read while the folder still refuses (a small file system goes with the child).
                Files left = filesIn(refusing.root());
                left.erase("filler");
                out["kept"] = left == saved;
            }
            writeReport(report, out.dump(-1, ' ', false, json::error_handler_t::replace));
        });
    ASSERT_TRUE(refused.finished) << refused.how << "\n" << refused.report;
    const json out = json::parse(refused.report.substr(refused.report.find('{')));
    if (out["how"] == "") GTEST_SKIP() << "cannot make a folder refuse writes here";
    std::printf("%s folder: %s\n", GetParam().name, out["how"].get<std::string>().c_str());
    EXPECT_EQ(out["running"], "Main_screen");
    EXPECT_EQ(out["kept"], true) << "what was saved before is not as it was";

    int storeLines = 0, pictureLines = 0;
    for (const std::string& line : testcommon::newLines(clean, out["log"])) {
        if (startsWith(line, "settings: could not save ")) {
            ++storeLines;
        } else if (startsWith(line, "Cannot save DATA/")) {
            ++pictureLines;
        } else {
            ADD_FAILURE() << "a line about something else: " << line;
        }
    }
    EXPECT_EQ(storeLines, storeSaves);
    EXPECT_EQ(pictureLines, pictureSaves);
}

INSTANTIATE_TEST_SUITE_P(Folders, RefusedSaves, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace faults
