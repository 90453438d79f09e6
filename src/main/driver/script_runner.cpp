// Line loops of --script and --repl.
#include "main/driver/script_runner.h"

#include "main/driver/driver.h"
#include "main/driver/driver_json.h"

namespace glimmora {

namespace {

enum class LineRead { Line, TooLong, End };

// One line (without its newline) of at most kMaxLineBytes; the rest of a longer one is read
// and dropped as it comes, so that no line costs more memory than the bound.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    bool any = false, tooLong = false;
    for (;;) {
        const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (!any) return LineRead::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        if (line.size() < kMaxLineBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    if (!tooLong) return LineRead::Line;
    line.clear();
    return LineRead::TooLong;
}

// Runs lines until the end or quit; stopOnFailure ends at the first refused command.
// Returns whether every command succeeded.
bool runLines(Driver& driver, std::istream& in, const AnswerSink& out, bool stopOnFailure) {
    bool allOk = true;
    std::string line;
    for (LineRead read; !driver.quitRequested() && (read = readLine(in, line)) != LineRead::End;) {
        nlohmann::json answer = read == LineRead::Line ? driver.execute(line)
                                                       : failure("the line is longer than " +
                                                                 std::to_string(kMaxLineBytes) +
                                                                 " bytes; it was not run");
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
