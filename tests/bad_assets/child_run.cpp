// fork, a pipe for the body's answer, alarm() and RLIMIT_AS in the child. The address-space cap
// is relative to what the child has mapped already, so it also works under AddressSanitizer,
// whose shadow memory is reserved up front.
#include "bad_assets/child_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fstream>

#include "common/fd_io.h"

namespace badassets {

namespace {

void capAddressSpace() {
    unsigned long long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const unsigned long long limit =
        pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) + kExtraBytes;
    const rlimit r{limit, limit};
    ::setrlimit(RLIMIT_AS, &r);
}

}  // namespace

ChildRun runInChild(const std::function<std::string()>& body) {
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0) {
        run.how = std::string("no pipe: ") + std::strerror(errno);
        return run;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.how = std::string("no fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(kSeconds);
        capAddressSpace();
        int code = 0;
        std::string out;
        try {
            out = body();
        } catch (const std::exception& e) {
            out = std::string("exception: ") + e.what();
            code = 3;
        }
        testcommon::writeAll(fds[1], out);
        // _exit: no atexit handlers, no leak check of what the parent allocated.
        ::_exit(code);
    }
    ::close(fds[1]);
    run.output = testcommon::readAll(fds[0]);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        run.finished = WEXITSTATUS(status) == 0;
        if (!run.finished) run.how = "exited with status " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        run.how = "killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
                  ::strsignal(WTERMSIG(status)) + ")";
    }
    return run;
}

}  // namespace badassets
