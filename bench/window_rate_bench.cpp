// The window's frame rate in level 20's hall under a virtual X server: the game plays the
// level by itself (--demo 20) with its frame rate shown (--fps) for a while; every second it
// reports in the hall must hold 60 frames (58 and more: a second's count rounds). It keeps
// no pictures of its way: writing one stalls the window for a few frames. Skipped without
// Xvfb. Both drawing paths: the game's own choice (under Xvfb SDL's software renderer onto the
// window's surface, redrawing and showing only what changed: its log says so) and SDL's
// software renderer through SDL_RENDER_DRIVER. The game's choice must also keep the whole
// process, all its threads, under 15 % of one core over the last 14 s (in the hall).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_folder.h"

extern char** environ;

namespace {

constexpr double kMinFps = 58;
constexpr int kSeconds = 45;     // of play: the menus, then the hall and its first rooms
constexpr int kCpuSeconds = 14;  // the last of them (in the hall), when the CPU time is measured
constexpr double kMaxCpuShare = 0.15;

pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& env,
            const std::string& out, const std::string& err) {
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> all(env);
    for (char** e = environ; *e; ++e) all.emplace_back(*e);
    for (std::string& e : all) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int e = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return e == 0 ? pid : -1;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// User and system time of the process and all its threads so far, in clock ticks; -1 when
// it cannot be read.
long cpuTicks(pid_t pid) {
    std::istringstream stat(readFile("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    // The name (field 2) may hold spaces: skip to its closing parenthesis.
    std::getline(stat, field, ')');
    long utime = -1, stime = -1;
    for (int i = 3; i <= 15 && stat >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

void HallFrameRateUnderXvfb(benchmark::State& state, bool software) {
    for (auto _ : state) {
        BenchFolder folder;
        const std::string root = folder.root();
        // A display of its own, on a number no other server holds.
        const std::string display = ":" + std::to_string(700 + getpid() % 200 + (software ? 1 : 0));
        const pid_t x = spawn({"Xvfb", display, "-noreset", "-screen", "0", "1280x1100x24"}, {},
                              root + "x.out", root + "x.err");
        if (x < 0) {
            state.SkipWithError("needs Xvfb (Debian package xvfb)");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                        "HOME=" + root, "XDG_CACHE_HOME=" + root};
        if (software) env.push_back("SDL_RENDER_DRIVER=software");
        const pid_t game = spawn(
            {GLIMMORA_PROGRAM, "--demo", "20", "--fps", "--no-pictures", "--data", root + "data"},
            env, root + "game.out", root + "game.err");
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds - kCpuSeconds));
        const long ticksBefore = game > 0 ? cpuTicks(game) : -1;
        std::this_thread::sleep_for(std::chrono::seconds(kCpuSeconds));
        const long ticksAfter = game > 0 ? cpuTicks(game) : -1;
        if (game > 0) kill(game, SIGTERM);
        if (game > 0) waitpid(game, nullptr, 0);
        kill(x, SIGTERM);
        waitpid(x, nullptr, 0);
        double lowest = 1e9, ms = 0;
        int seconds = 0;
        std::istringstream log(readFile(root + "game.err"));
        for (std::string line; std::getline(log, line);) {
            double fps = 0, frame = 0;
            char scene[64] = {};
            if (std::sscanf(line.c_str(), "glimmora: %lf fps, %lf ms a frame (%63[^)])", &fps,
                            &frame, scene) != 3 ||
                std::string(scene) != "Hall")
                continue;
            ++seconds;
            lowest = std::min(lowest, fps);
            ms += frame;
        }
        if (seconds == 0) {
            state.SkipWithError("no second in the hall was reported");
            return;
        }
        const double share =
            ticksBefore < 0 || ticksAfter < 0
                ? -1
                : double(ticksAfter - ticksBefore) / double(sysconf(_SC_CLK_TCK)) / kCpuSeconds;
        state.counters["hall_seconds"] = seconds;
        state.counters["lowest_fps"] = lowest;
        state.counters["frame_ms"] = ms / seconds;
        state.counters["cpu_share"] = share;
        std::fprintf(stderr,
                     "%s: %d s in the hall, lowest %.1f fps, %.2f ms a frame, %.1f %% of a core\n",
                     software ? "software" : "the game's choice", seconds, lowest, ms / seconds,
                     share * 100);
        if (lowest < kMinFps) state.SkipWithError("the hall fell below 60 frames a second");
        if (!software && (share < 0 || share > kMaxCpuShare))
            state.SkipWithError("the window took more than 15 % of a core");
    }
}
BENCHMARK_CAPTURE(HallFrameRateUnderXvfb, SystemChoice, false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(HallFrameRateUnderXvfb, Software, true)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
