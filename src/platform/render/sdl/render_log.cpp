// The back-end's log line.
#include "platform/render/sdl/render_log.h"

#include <cstdio>

#include "platform/engine.h"

namespace eng::sdl {

void logRenderLine(const std::string& line) {
    // The engine is looked up on each call, not kept, so logging also works while none is current.
    if (Engine* e = Engine::currentOrNull())
        e->platform().logLine(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace eng::sdl
