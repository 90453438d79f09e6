// Line loops of --script and --repl.
#include "main/driver/script_runner.h"

#include "main/driver/driver.h"
#include "main/driver/driver_json.h"

namespace glimmora {

namespace {

// Runs lines until the end or quit; stopOnFailure ends at the first refused command.
// Returns whether every command succeeded.
bool runLines(Driver& driver, std::istream& in, const AnswerSink& out, bool stopOnFailure) {
    bool allOk = true;
    std::string line;
    while (!driver.quitRequested() && std::getline(in, line)) {
        nlohmann::json answer = driver.execute(line);
        if (answer.is_null()) continue;
        out(answerLine(answer));
        if (!answer.value("ok", false)) {
            allOk = false;
            if (stopOnFailure) break;
        }
    }
    return allOk;
}

}  // namespace

int runScript(Driver& driver, std::istream& in, const AnswerSink& out) {
    return runLines(driver, in, out, true) ? 0 : 1;
}

int runRepl(Driver& driver, std::istream& in, const AnswerSink& out) {
    runLines(driver, in, out, false);
    return 0;
}

}  // namespace glimmora
