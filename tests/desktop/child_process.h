// Programs that the desktop tests start: the X server, the game, and the X tools that poke at
// them. Every child is waited for; one still running when its owner goes is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glimmora::testing {

// The full path of an executable found on PATH; empty when there is none.
std::string findOnPath(const std::string& name);

class ChildProcess {
  public:
    struct Options {
        std::vector<std::string> argv;  // argv[0] is the program's path
        std::map<std::string, std::string> setEnv;
        std::vector<std::string> unsetEnv;
        std::string stdoutFile = "/dev/null";
        std::string stderrFile = "/dev/null";
        int inheritFd = -1;  // a descriptor the child keeps open (all others are closed)
    };

    // Starts the program. started() is false (error() says why) when it could not.
    explicit ChildProcess(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& error() const { return error_; }
    pid_t pid() const { return pid_; }

    // True while the child has not ended.
    bool running();
    // The wait status (see waitpid) once it ended within the timeout.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    void signal(int sig);

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string error_;
};

struct ToolRun {
    int status = -1;  // exit status; -1 when it did not start, was killed or timed out
    std::string out;  // standard output, as bytes
};

// Runs a tool against an X display to its end (killed after the timeout) and collects its
// standard output.
ToolRun runTool(const std::vector<std::string>& argv, const std::string& display,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace glimmora::testing
