// ptrace with PTRACE_GET_SYSCALL_INFO: system-call stops of every thread of the child; paths
// are read from the child's memory with process_vm_readv, and the descriptors it opens inside
// the folder are followed from the open's return to their close.
#include "faults/save_killer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <set>

#include "common/fd_io.h"

namespace faults {

namespace {

using SyscallInfo = __ptrace_syscall_info;

// A NUL-terminated string in the child's memory.
std::string pathAt(pid_t tid, uint64_t address) {
    char buf[PATH_MAX];
    // The address comes from the child's registers and means nothing in this process, so it is
    // only handed to process_vm_readv as the remote side.
    iovec local{buf, sizeof buf}, remote{reinterpret_cast<void*>(address), sizeof buf};
    ssize_t n = ::process_vm_readv(tid, &local, 1, &remote, 1, 0);
    if (n <= 0) {
        // The page may end before PATH_MAX: read up to its end.
        const uint64_t toPageEnd = 4096 - (address % 4096);
        // For an address 16 bytes before a page boundary, address % 4096 is 4080, so both lengths
        // become 16.
        remote.iov_len = local.iov_len = toPageEnd;
        n = ::process_vm_readv(tid, &local, 1, &remote, 1, 0);
    }
    if (n <= 0) return {};
    // The bytes after the string are whatever follows it in the child, so the copy is cut at the
    // first NUL. If none was read, all n bytes are kept.
    return std::string(buf, strnlen(buf, static_cast<size_t>(n)));
}

std::string baseName(const std::string& p) {
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string comes
    // back.
    return p.substr(p.find_last_of('/') + 1);
}

// Recognises save calls from their two stops. An open is noted per thread at its entry, becomes a
// followed descriptor at its exit, and later writes, syncs and closes are matched by that
// descriptor. Each stop must therefore be passed in, in the order it happened.
class SaveCalls {
  public:
    explicit SaveCalls(std::string folder) : folder_(std::move(folder)) {
        while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    }

    // At a call's entry: whether it is a save call; line gets its description.
    bool onEntry(pid_t tid, const SyscallInfo& info, std::string& line) {
        const uint64_t* a = info.entry.args;
        const long nr = static_cast<long>(info.entry.nr);
        // A thread is in one call at a time, so a new entry makes any open still pending for it
        // stale.
        opening_.erase(tid);
        // Descriptors not in fds_, such as the report pipe, make the call an uncounted one.
        const auto onFd = [&](const char* what) {
            auto it = fds_.find(static_cast<int>(a[0]));
            if (it == fds_.end()) return false;
            line = std::string(what) + " " + it->second;
            // Forgotten at the entry, after its name was copied into line: once the close runs,
            // another thread's open may be given the same number.
            if (nr == SYS_close) fds_.erase(it);
            return true;
        };
        // A zero second address means the call takes one path. With two, either being in the
        // folder is enough, so moves into or out of it count as well.
        const auto onPaths = [&](const char* what, uint64_t from, uint64_t to) {
            const std::string p = pathAt(tid, from);
            const std::string q = to ? pathAt(tid, to) : std::string();
            if (!inFolder(p) && !inFolder(q)) return false;
            line = std::string(what) + " " + baseName(p) + (to ? " " + baseName(q) : "");
            return true;
        };
        switch (nr) {
            case SYS_openat:
                // The open's flags are not examined, so opening a file just to read it is also
                // counted.
                return opens(tid, pathAt(tid, a[1]), line);
#ifdef SYS_open
            case SYS_open:
                return opens(tid, pathAt(tid, a[0]), line);
#endif
#ifdef SYS_creat
            case SYS_creat:
                return opens(tid, pathAt(tid, a[0]), line);
#endif
            case SYS_write:
            case SYS_pwrite64:
            case SYS_writev:
            case SYS_pwritev:
                return onFd("write");
            case SYS_fsync:
            case SYS_fdatasync:
                return onFd("sync");
            case SYS_ftruncate:
                return onFd("truncate");
            case SYS_close:
                return onFd("close");
            case SYS_renameat:
            case SYS_renameat2:
                // The "at" forms put a directory descriptor before each path, which places the
                // paths at arguments 1 and 3. The older forms below have them at 0 and 1.
                return onPaths("rename", a[1], a[3]);
            case SYS_linkat:
                return onPaths("link", a[1], a[3]);
            case SYS_unlinkat:
                return onPaths("unlink", a[1], 0);
            case SYS_mkdirat:
                return onPaths("mkdir", a[1], 0);
#ifdef SYS_rename
            // Some architectures provide only the "at" forms, and there these four constants do
            // not exist.
            case SYS_rename:
                return onPaths("rename", a[0], a[1]);
            case SYS_link:
                return onPaths("link", a[0], a[1]);
            case SYS_unlink:
                return onPaths("unlink", a[0], 0);
            case SYS_mkdir:
                return onPaths("mkdir", a[0], 0);
#endif
            default:
                return false;
        }
    }

    // At a call's exit: an open of the folder's files gives a descriptor to follow.
    void onExit(pid_t tid, const SyscallInfo& info) {
        if (auto it = opening_.find(tid); it != opening_.end()) {
            // A failed open leaves nothing to follow. Assignment replaces any older name kept
            // under a reused number.
            if (!info.exit.is_error && info.exit.rval >= 0)
                fds_[static_cast<int>(info.exit.rval)] = it->second;
            opening_.erase(it);
        }
    }

  private:
    // The separator check keeps siblings out: for folder /tmp/a, /tmp/a/x and /tmp/a match but
    // /tmp/ab does not. It relies on the constructor having stripped trailing slashes.
    bool inFolder(const std::string& p) const {
        return p.compare(0, folder_.size(), folder_) == 0 &&
               (p.size() == folder_.size() || p[folder_.size()] == '/');
    }
    bool opens(pid_t tid, const std::string& p, std::string& line) {
        if (!inFolder(p)) return false;
        const std::string name = p.size() == folder_.size() ? "." : baseName(p);
        opening_[tid] = name;
        line = "open " + name;
        return true;
    }

    std::string folder_;
    // One map for all threads, because they share the process's descriptor table.
    std::map<int, std::string> fds_;        // descriptors open on the folder's files
    std::map<pid_t, std::string> opening_;  // threads inside an open of the folder
};

}  // namespace

void writeReport(int fd, const std::string& text) {
    testcommon::writeAll(fd, text);
}

namespace {

// How the child ended, from its wait status.
void noteEnd(int status, TracedRun& run) {
    // An exit status of 0 is the only way to set finished. The chosen kill leaves how empty, while
    // the alarm's signal is described there.
    if (WIFEXITED(status)) {
        run.finished = WEXITSTATUS(status) == 0;
        if (!run.finished) run.how = "exited with status " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status) && !run.killed) {
        run.how = "killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
                  ::strsignal(WTERMSIG(status)) + ")";
    }
}

// Runs both kinds of child; a null folder means untraced. The child prepares, sends a byte on
// ready, and waits on go while the parent attaches, so tracing covers body but not prepare.
TracedRun runChild(const std::string* folder, long killAt, const std::function<void()>& prepare,
                   const std::function<void(int report)>& body, const CallHook& returned) {
    TracedRun run;
    int ready[2], go[2], report[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0 || ::pipe2(report, O_CLOEXEC) != 0) {
        run.how = std::string("no pipe: ") + std::strerror(errno);
        return run;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.how = std::string("no fork: ") + std::strerror(errno);
        return run;
    }
    if (pid == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        ::close(report[0]);
        ::alarm(kBoundSeconds);
        // The alarm is already set, so the time bound includes the preparation.
        prepare();
        char byte = 'r';
        testcommon::writeAll(ready[1], std::string(1, byte));
        // Traced from here: the parent answers once it has attached.
        if (::read(go[0], &byte, 1) != 1) ::_exit(4);
        // The child is a copy of the test process, so it must leave by _exit and not return into
        // the caller's code.
        body(report[1]);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    ::close(report[1]);
    char byte = 0;
    // If the child dies while preparing, its end of the pipe closes and the read gives 0. That
    // works only because the parent closed its own writing end first.
    const bool prepared = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    int status = 0;
    if (!folder) {
        testcommon::writeAll(go[1], "g");
        ::close(go[1]);
        // The report is read to its end before waiting: a child blocked on a full pipe would never
        // exit.
        run.report = testcommon::readAll(report[0]);
        ::close(report[0]);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        noteEnd(status, run);
        if (!prepared && run.how.empty()) run.how = "the child ended before it was ready";
        return run;
    }
    // SEIZE attaches without stopping the child. TRACESYSGOOD marks system-call stops, EXITKILL
    // ends the child if this process dies, and TRACECLONE attaches its new threads too.
    if (!prepared ||
        ::ptrace(PTRACE_SEIZE, pid, nullptr,
                 PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE) != 0) {
        // Built first, since the calls below may change errno.
        run.how = prepared ? std::string("no ptrace: ") + std::strerror(errno)
                           : "the child ended before it was ready";
        ::kill(pid, SIGKILL);
        ::close(go[1]);
        ::close(report[0]);
        ::waitpid(pid, &status, 0);
        return run;
    }
    // The interrupt is requested before the go byte is sent, so the child stops before it can
    // enter body, and the loop resumes it from there with PTRACE_SYSCALL.
    run.traced = true;
    ::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr);
    testcommon::writeAll(go[1], "g");
    ::close(go[1]);

    // Begins with no known descriptors: only those opened under the trace are followed.
    SaveCalls calls(*folder);
    std::map<pid_t, long> callOf;         // the save call a thread is in
    std::map<pid_t, std::string> lineOf;  // and its line, until it returns
    // The report is read as it comes, so a long report cannot block the child.
    std::string reported;
    ::fcntl(report[0], F_SETFL, O_NONBLOCK);
    for (;;) {
        // __WALL is needed to wait for threads made by clone as well as for the process itself.
        const pid_t tid = ::waitpid(-1, &status, __WALL);
        if (tid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(report[0], buf, sizeof buf)) > 0)
                reported.append(buf, static_cast<size_t>(n));
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            // The end of another thread is not the end of the run; only the status of pid is.
            if (tid != pid) continue;
            noteEnd(status, run);
            break;
        }
        if (!WIFSTOPPED(status)) continue;
        const int sig = WSTOPSIG(status);
        const int event = status >> 16;
        int inject = 0;
        if (sig == (SIGTRAP | 0x80)) {
            // Zeroed, so if the request fails op matches neither entry nor exit and the thread is
            // simply resumed.
            SyscallInfo info{};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, tid, reinterpret_cast<void*>(sizeof info), &info);
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                std::string line;
                if (calls.onEntry(tid, info, line)) {
                    // Counted before the comparison, so killAt 1 matches the first call and 0
                    // never matches. With killAt 3, two calls run and the third is listed in calls
                    // without running.
                    ++run.saveCalls;
                    run.calls += line + "\n";
                    // The number is kept per thread because other threads may raise saveCalls
                    // before this call returns.
                    callOf[tid] = run.saveCalls;
                    lineOf[tid] = line;
                    if (run.saveCalls == killAt) {
                        // The call never runs: SIGKILL ends the process at this stop.
                        run.killed = true;
                        ::kill(pid, SIGKILL);
                        continue;
                    }
                }
            } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
                calls.onExit(tid, info);
                // An entry in lineOf marks this exit as a save call's; other exits pass without
                // the hook.
                if (auto it = lineOf.find(tid); it != lineOf.end()) {
                    if (returned) returned(callOf[tid], it->second);
                    lineOf.erase(it);
                }
            }
        } else if (event == 0 && sig != SIGTRAP && sig != SIGSTOP) {
            // Dropping it would change the child's behaviour, and would also swallow the SIGALRM
            // that bounds its time.
            inject = sig;  // a signal of the child's own: deliver it
        }
        ::ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(inject)));
    }
    ::fcntl(report[0], F_SETFL, 0);
    // Blocking again, to collect what was written after the last drain.
    reported += testcommon::readAll(report[0]);
    ::close(report[0]);
    run.report = reported;
    return run;
}

}  // namespace

TracedRun runKilledAt(const std::string& folder, long killAt, const std::function<void()>& prepare,
                      const std::function<void(int report)>& body, const CallHook& returned) {
    return runChild(&folder, killAt, prepare, body, returned);
}

TracedRun runUntraced(const std::function<void()>& prepare,
                      const std::function<void(int report)>& body) {
    return runChild(nullptr, 0, prepare, body, nullptr);
}

}  // namespace faults
