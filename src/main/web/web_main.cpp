// The browser program. The page passes its arguments (see tools/web/page/glimmora.js): the game
// on the canvas by default; with --headless --autoplay the game plays levels by itself inside
// the page, without drawing, and prints the same lines as the native program.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "main/autoplay_run.h"
#include "main/driver/command_line.h"
#include "main/web/web_game.h"

namespace {

glimmora::WebGame* game = nullptr;

// Answers handed to the page stay valid until the next call.
const char* keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* glimmora_web_frame_stats() {
    return keep(game ? glimmora::webFrameStats(*game) : "{}");
}

EMSCRIPTEN_KEEPALIVE const char* glimmora_web_query(const char* question) {
    return keep(game ? glimmora::webQuery(*game, question)
                     : R"({"ok": false, "error": "no game"})");
}

EMSCRIPTEN_KEEPALIVE void glimmora_web_tilt(double x, double y, double z) {
    if (game) glimmora::webTilt(*game, x, y, z);
}

EMSCRIPTEN_KEEPALIVE void glimmora_web_sounds_arrived() {
    if (game) glimmora::webSoundsArrived(*game);
}

EMSCRIPTEN_KEEPALIVE void glimmora_web_resize(int width, int height) {
    if (game) glimmora::webResize(*game, width, height);
}

}  // extern "C"

int main(int argc, char** argv) {
    // The page's own option, --global NAME=VALUE, before the program's usual ones.
    std::vector<std::string> args;
    std::vector<glimmora::GlobalSetting> globals;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string next = i + 1 < argc ? argv[i + 1] : "";
        const size_t eq = next.find('=');
        if (arg == "--global" && eq != std::string::npos && eq > 0) {
            globals.push_back({next.substr(0, eq), next.substr(eq + 1)});
            ++i;
        } else if (arg == "--global") {
            std::fprintf(stderr, "glimmora: --global wants NAME=VALUE\n");
            return 2;
        } else {
            args.push_back(arg);
        }
    }
    std::string error;
    auto cl = glimmora::parseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "glimmora: %s\n", error.c_str());
        return 2;
    }
    if (cl->headless && cl->autoplay) {
        // The page has nowhere to show pictures of the way, and they would fill the browser's
        // database beside the progress.
        cl->pictures = false;
        const int status = glimmora::runHeadlessAutoplay(*cl);
        EM_ASM(
            {
                if (Module.glimmoraKeepData) Module.glimmoraKeepData();
                if (Module.glimmoraAutoplayDone) Module.glimmoraAutoplayDone($0);
            },
            status);
        return status;
    }
    game = glimmora::startWebGame(*cl, globals);
    return game ? 0 : 1;
}
