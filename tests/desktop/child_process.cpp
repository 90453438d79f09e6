/*
 * Starts programs with fork and execve in two ways: ChildProcess keeps a long-running child whose
 * output goes to files, and runTool runs a short one to its end while reading its output from a
 * pipe. Both build their argument and environment arrays before the fork, so the child has only
 * system calls left to make. For a ChildProcess, waitFor does all the reaping and keeps the result
 * in status_. running(), signal() and the destructor go through it, so a child known to have ended
 * is not signalled.
 */
#include "desktop/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace glimmora::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The environment for a child, built before fork: only async-signal-safe calls may follow it.
std::vector<std::string> childEnvironment(const ChildProcess::Options& o) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // An inherited entry is dropped when its name is set anew, so no name appears twice. With
        // DISPLAY set to ":5", an inherited "DISPLAY=:0" goes and "DISPLAY=:5" is added below. A
        // name both set and unset ends up set.
        bool drop = o.setEnv.count(name) > 0;
        for (const std::string& u : o.unsetEnv) drop = drop || u == name;
        if (!drop) env.push_back(entry);
    }
    for (const auto& [name, value] : o.setEnv) env.push_back(name + "=" + value);
    return env;
}

// The argument array that execve expects, closed by a null pointer. It points into the given
// strings, which must stay alive and unchanged while it is in use.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        struct stat st {};
        // Directories carry execute permission too, so only regular files count; stat follows
        // links, so a link to a program is found.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

ChildProcess::ChildProcess(const Options& o) {
    if (o.argv.empty()) {
        error_ = "no program";
        return;
    }
    std::vector<std::string> args = o.argv;
    std::vector<std::string> env = childEnvironment(o);
    std::vector<char*> argp = pointers(args), envp = pointers(env);
    const int out = open(o.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(o.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || err < 0 || in < 0) {
        error_ = std::string("cannot open the output files: ") + std::strerror(errno);
        for (int fd : {out, err, in})
            if (fd >= 0) close(fd);
        return;
    }
    // Asked before the fork, to keep the child's part to simple system calls. The result can be
    // -1, for which the loop below uses 1024.
    const long maxFd = sysconf(_SC_OPEN_MAX);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (int fd = 3; fd < (maxFd > 0 ? maxFd : 1024); ++fd)
            if (fd != o.inheritFd) close(fd);
        // Clears close-on-exec, so a descriptor made with O_CLOEXEC survives the execve.
        if (o.inheritFd >= 0) fcntl(o.inheritFd, F_SETFD, 0);
        // Its own process group, so that a stray signal to the test's group spares it.
        setpgid(0, 0);
        execve(argp[0], argp.data(), envp.data());
        // Reached only when execve failed. The parent already has a pid by then, so started()
        // stays true and the failure shows as exit status 127. _exit leaves alone the exit
        // handlers and unwritten stream buffers copied from the parent.
        _exit(127);
    }
    for (int fd : {out, err, in}) close(fd);
    if (pid < 0) {
        error_ = std::string("fork failed: ") + std::strerror(errno);
        return;
    }
    pid_ = pid;
}

ChildProcess::~ChildProcess() {
    if (pid_ <= 0 || status_) return;
    // A zero wait collects a child that has already ended; otherwise the wait after the kill keeps
    // it from staying behind as a zombie.
    if (!waitFor(std::chrono::milliseconds(0))) {
        kill(pid_, SIGKILL);
        waitFor(std::chrono::seconds(10));
    }
}

bool ChildProcess::running() {
    return started() && !waitFor(std::chrono::milliseconds(0));
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    // waitpid hands out a status only once, so later calls get the stored one.
    if (status_ || pid_ <= 0) return status_;
    const auto end = Clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            status_ = status;
            return status_;
        }
        if (r < 0 && errno != EINTR) return std::nullopt;
        // Checked after waitpid, so a timeout of zero still looks once.
        if (Clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ChildProcess::signal(int sig) {
    // running() reaps an ended child first; its pid may by then belong to another process.
    if (running()) kill(pid_, sig);
}

ToolRun runTool(const std::vector<std::string>& argv, const std::string& display,
                std::chrono::milliseconds timeout) {
    ToolRun run;
    if (argv.empty()) return run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return run;
    std::vector<std::string> args = argv;
    ChildProcess::Options o;
    o.setEnv["DISPLAY"] = display;
    std::vector<std::string> env = childEnvironment(o);
    std::vector<char*> argp = pointers(args), envp = pointers(env);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 2);
        }
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    // The pipe reports its end only when all write ends are closed, so the parent's copy must go
    // before reading.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return run;
    }
    const auto end = Clock::now() + timeout;
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        // Worked out anew each round, so the timeout covers the whole reading and not each chunk.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.out.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A normal exit gives its own code, including 127 when execve failed; a signal or a timeout
    // gives -1.
    run.status = !timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace glimmora::testing
