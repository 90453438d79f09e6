// The program: parses the command line, then runs the headless driver on a script, on standard
// input or under the monkey player, the autoplay, or the game in a window (where there is no
// display, the game plays level 1 by itself, headless).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "main/autoplay_run.h"
#include "main/desktop.h"
#include "main/driver/command_line.h"
#include "main/driver/driver.h"
#include "main/driver/driver_json.h"
#include "main/driver/script_runner.h"
#include "main/monkey/monkey.h"
#include "main/pack_folder.h"

namespace {

// Answers must be the only thing on standard output. Keep a private handle on it for them and
// point file descriptor 1 at standard error, so that any stray print lands there instead.
FILE* takeStdoutForAnswers() {
    // Text still buffered here belongs to the old standard output; flushed after the switch, it
    // would land on standard error.
    std::fflush(stdout);
    std::cout.flush();
    // The duplicate keeps the original output open when descriptor 1 is replaced below.
    const int fd = dup(STDOUT_FILENO);
    if (fd < 0) return nullptr;
    FILE* answers = fdopen(fd, "w");
    if (!answers) {
        // A failed fdopen leaves the descriptor with us. After a success the FILE owns it, and
        // closing the FILE closes it too.
        close(fd);
        return nullptr;
    }
    // Comes last, so that a failure above returns with standard output still in its place.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return answers;
}

int runHeadless(const glimmora::CommandLine& cl) {
    // Declared out here because runScript reads from it much later. It is opened before the output
    // is switched and before a driver is built, so an unreadable script ends with 2 and nothing
    // run.
    std::ifstream scriptFile;
    if (!cl.script.empty()) {
        scriptFile.open(cl.script);
        if (!scriptFile) {
            std::fprintf(stderr, "glimmora: cannot read the script '%s'\n", cl.script.c_str());
            return 2;
        }
    }
    FILE* answers = takeStdoutForAnswers();
    if (!answers) {
        std::perror("glimmora: standard output");
        return 2;
    }
    // The flush after each line lets a program at the other end of a pipe read an answer before it
    // sends its next command. The sink holds the bare pointer, so it must not be called after the
    // fclose below.
    const glimmora::AnswerSink sink = [answers](const std::string& line) {
        std::fputs(line.c_str(), answers);
        std::fputc('\n', answers);
        std::fflush(answers);
    };
    int status = 0;
    // Catching here lets a run that throws still reach the fclose and return 2, which sets it
    // apart from 1, a run that finished with a failed command or a monkey problem.
    try {
        if (cl.monkey > 0) {
            glimmora::MonkeyOptions monkey;
            monkey.seconds = cl.monkey;
            monkey.startScene = cl.scene;
            monkey.allLevelsOpen = cl.allLevels;
            monkey.startLevel = cl.level;
            // Progress goes to standard error, leaving the final report as the one answer line.
            monkey.progress = [](const std::string& line) {
                std::fprintf(stderr, "%s\n", line.c_str());
            };
            const glimmora::MonkeyReport report = glimmora::runMonkey(cl.driver, monkey);
            sink(glimmora::answerLine(report.toJson()));
            status = report.ok() ? 0 : 1;
        } else {
            glimmora::Driver driver(cl.driver);
            // A script can give 1 through a refused command; a session read from standard input
            // gives 0 whatever its answers were.
            status = cl.script.empty() ? glimmora::runRepl(driver, std::cin, sink)
                                       : glimmora::runScript(driver, scriptFile, sink);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glimmora: %s\n", e.what());
        status = 2;
    }
    std::fclose(answers);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = glimmora::parseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "glimmora: %s (see --help)\n", error.c_str());
        return 2;
    }
    // Help and version are answered before the asset lookup, so they work even where no pack can
    // be found.
    if (cl->help) {
        std::fputs(glimmora::usageText().c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        std::printf("glimmora %s\n", GLIMMORA_VERSION);
        return 0;
    }
    // Without an explicit asset folder the pack is looked for beside the program, and an empty
    // path means failure, with the reason in error.
    if (!cl->assetsGiven) {
        cl->driver.assetRoot = glimmora::packBesideProgram(error);
        if (cl->driver.assetRoot.empty()) {
            std::fprintf(stderr, "glimmora: %s\n", error.c_str());
            return 2;
        }
        cl->installed = glimmora::isInstalledPack(cl->driver.assetRoot);
    }
    // The pair must be tested before headless alone, or runHeadless would take the autoplay runs
    // too.
    if (cl->headless && cl->autoplay) return glimmora::runHeadlessAutoplay(*cl);
    if (cl->headless) return runHeadless(*cl);
    try {
        // The raw words are searched to learn whether the option itself was typed.
        const bool langGiven = std::find(args.begin(), args.end(), "--device-lang") != args.end();
        const int status = glimmora::runDesktop(*cl, langGiven);
        // Only these two results lead on to the demo; any other status, success or failure,
        // becomes the exit code.
        if (status != glimmora::kNoWindow && status != glimmora::kNoDisplay) return status;
        std::fprintf(stderr, status == glimmora::kNoWindow
                                 ? "glimmora: no window could open, so this is the headless demo\n"
                                 : "glimmora: no display here, so this is the headless demo\n");
        // The demo works on a copy with the rest of the user's options kept. Setting first and
        // last level both to 1 limits the play to that level.
        glimmora::CommandLine demo = *cl;
        demo.headless = demo.autoplay = true;
        demo.demo = false;
        demo.firstLevel = demo.lastLevel = 1;
        return glimmora::runHeadlessAutoplay(demo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glimmora: %s\n", e.what());
        return 2;
    }
}
