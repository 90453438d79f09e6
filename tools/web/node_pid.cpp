// Linked into the programs that run under node: getpid() answers the real process id.
// Emscripten's libc answers 42 for every process, so test programs running side by side (the
// shards of one suite among them) would pick the same folders.
#include <emscripten.h>
#include <sys/types.h>

EM_JS(int, glimmora_node_pid, (), { return typeof process == 'undefined' ? 42 : process.pid; });

// Defined here, libc's own is not linked in.
extern "C" pid_t getpid(void) {
    return glimmora_node_pid();
}
