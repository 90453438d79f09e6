// Start-up of the program headless: from starting the process to its first frame drawn (the
// software renderer draws the splash and writes it out as a PNG), then the process's end; and,
// for comparison, to the first frame run without drawing. Budget: under 100 ms to the drawn
// frame. StartUpToFirstFrameDrawnUnsaved leaves the PNG out: the program's own start (a run of
// --version: loading its libraries, its static set-up, its end), then in a child of this
// process the driver's start on a fresh folder (engine, pack, store, the first scene), the
// first frame and that frame drawn on the software renderer's surface as a screenshot draws
// it. Budget: 20 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "main/driver/driver.h"
#include "platform/engine.h"
#include "platform/render/sdl/sdl_renderer.h"

extern char** environ;

namespace {

constexpr double kBudgetMs = 100;
constexpr double kUnsavedBudgetMs = 20;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the program with these arguments; the wall time in seconds, or a negative number when
// it did not run or failed.
double runProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double seconds = secondsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Runs the program on the script in a fresh data folder.
double runOnce(const std::string& script) {
    BenchFolder folder;
    const std::string file = folder.root() + "script.txt", data = folder.root() + "data/";
    std::ofstream(file) << script;
    return runProgram({GLIMMORA_PROGRAM, "--headless", "--script", file, "--data", data});
}

// In this process: a fresh driver (on its own folder) to its first frame drawn, not saved.
double firstFrameDrawnHere() {
    BenchFolder folder;
    glimmora::DriverOptions o;
    o.dataFolder = folder.root() + "data/";
    o.quietLog = true;
    bool drawn = false;
    o.screenshot = [&drawn](eng::Engine& engine, const std::string&) -> std::string {
        eng::Director& director = engine.director();
        eng::Scene* scene = director.getRunningScene();
        drawn = scene && eng::sdl::drawFrameNow(engine.renderer(), *scene, director.getFrameSize());
        return drawn ? "" : "not drawn";
    };
    const auto start = Clock::now();
    glimmora::Driver driver(o);
    driver.execute("frames 1");
    driver.execute("screenshot first.png");
    const double seconds = secondsSince(start);
    return drawn ? seconds : -1;
}

// firstFrameDrawnHere in a child of this process, so that what the program keeps between
// scenes (the text table, emitter files, skeletons) is not warm from an earlier run.
double firstFrameDrawnInChild() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        close(fds[0]);
        const double seconds = firstFrameDrawnHere();
        const ssize_t written = write(fds[1], &seconds, sizeof seconds);
        _exit(written == sizeof seconds ? 0 : 1);
    }
    close(fds[1]);
    double seconds = -1;
    if (read(fds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return seconds;
}

void measure(benchmark::State& state, const std::string& script, bool judged) {
    double total = 0;
    for (auto _ : state) {
        const double s = runOnce(script);
        if (s < 0) {
            state.SkipWithError("the program did not run the script");
            return;
        }
        total += s;
        state.SetIterationTime(s);
    }
    const double ms = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ms"] = ms;
    if (judged && ms >= kBudgetMs)
        state.SkipWithError("start-up to the first frame drawn: 100 ms or more");
}

void StartUpToFirstFrameDrawn(benchmark::State& state) {
    measure(state, "frames 1\nscreenshot first.png\nquit\n", true);
}
BENCHMARK(StartUpToFirstFrameDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void StartUpToFirstFrameRun(benchmark::State& state) {
    measure(state, "frames 1\nquit\n", false);
}
BENCHMARK(StartUpToFirstFrameRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void StartUpToFirstFrameDrawnUnsaved(benchmark::State& state) {
    double total = 0, process = 0, here = 0;
    for (auto _ : state) {
        const double p = runProgram({GLIMMORA_PROGRAM, "--version"});
        const double h = firstFrameDrawnInChild();
        if (p < 0 || h < 0) {
            state.SkipWithError("the program did not start or the frame was not drawn");
            return;
        }
        process += p;
        here += h;
        total += p + h;
        state.SetIterationTime(p + h);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms"] = total / n * 1e3;
    state.counters["process_ms"] = process / n * 1e3;
    state.counters["driver_ms"] = here / n * 1e3;
    std::fprintf(
        stderr,
        "first frame drawn, unsaved: %.1f ms (the program's start %.1f ms, the driver's %.1f ms)\n",
        total / n * 1e3, process / n * 1e3, here / n * 1e3);
    if (total / n * 1e3 >= kUnsavedBudgetMs)
        state.SkipWithError("start-up to the first frame drawn, unsaved: 20 ms or more");
}
BENCHMARK(StartUpToFirstFrameDrawnUnsaved)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
