// Start-up of the program headless: from starting the process to its first frame drawn (the
// software renderer draws the splash and writes it out as a PNG), then the process's end; and,
// for comparison, to the first frame run without drawing. Budget: under 100 ms to the drawn
// frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench_folder.h"

extern char** environ;

namespace {

constexpr double kBudgetMs = 100;

// Runs the program on the script in a fresh data folder; the wall time in seconds, or a
// negative number when it did not run or failed.
double runOnce(const std::string& script) {
    BenchFolder folder;
    const std::string file = folder.root() + "script.txt", data = folder.root() + "data/";
    std::ofstream(file) << script;
    std::vector<std::string> args = {GLIMMORA_PROGRAM, "--headless", "--script", file,
                                     "--data",         data};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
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

}  // namespace
