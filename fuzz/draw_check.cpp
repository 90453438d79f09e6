// The sanitizer allocator's hooks count the bytes alive while a frame is drawn; the peak above
// the start is what the frame needed for the time being.
#include "draw_check.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/core/texture.h"
#include "platform/engine.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/ttf_text_measurer.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIMMORA_WATCH_MEMORY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GLIMMORA_WATCH_MEMORY 1
#endif

#ifdef GLIMMORA_WATCH_MEMORY
// The sanitizer runtime's own calls (its header comes with clang, not always with GCC).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace fuzz {

namespace {

// A frame may take this many outputs' worth of ARGB pixels, and a little for the drawing's
// own lists, for the time it is drawn.
constexpr size_t kOutputBytes = size_t(kDrawWidth) * kDrawHeight * 4;
constexpr size_t kFrameBudget = 8 * kOutputBytes + (size_t(2) << 20);

#ifdef GLIMMORA_WATCH_MEMORY
std::atomic<bool> watching{false};
std::atomic<long long> alive{0}, peak{0};

void onMalloc(const volatile void*, size_t size) {
    if (!watching.load(std::memory_order_relaxed)) return;
    const long long now =
        alive.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

void onFree(const volatile void* p) {
    if (!watching.load(std::memory_order_relaxed) || !p) return;
    alive.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)));
}

bool installHooks() {
    return __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
}
#endif

}  // namespace

eng::Engine& drawingEngine() {
    static std::unique_ptr<eng::Engine> engine;
    engine.reset();
    eng::EngineBackends backends;
    backends.renderer = eng::sdl::makeSoftwareRenderer({float(kDrawWidth), float(kDrawHeight)});
    backends.text = eng::sdl::makeTextMeasurer();
    if (!backends.renderer) fail("no software renderer");
    engine = std::make_unique<eng::Engine>(quietOptions(), std::move(backends));
    engine->director().setFrameSize({float(kDrawWidth), float(kDrawHeight)});
    return *engine;
}

void drawTwiceWithinMemory(eng::Engine& engine, eng::Node& root) {
    eng::Renderer& renderer = engine.renderer();
    const eng::Size design = engine.director().getWinSize();
    eng::Texture image;
    image.size = {float(kDrawWidth), float(kDrawHeight)};
    if (!renderer.clearTexture(image, eng::Color4F{0, 0, 0, 1})) fail("cannot draw off screen");
    const auto draw = [&] {
        renderer.drawToTexture(image, root, eng::AffineTransform::identity(),
                               eng::Rect(0, 0, design.width, design.height));
    };
    draw();
#ifdef GLIMMORA_WATCH_MEMORY
    static const bool hooked = installHooks();
    if (hooked) {
        alive = 0, peak = 0;
        watching = true;
        draw();
        watching = false;
        if (static_cast<size_t>(peak.load()) > kFrameBudget)
            fail("a frame of a " + std::to_string(kDrawWidth) + "x" + std::to_string(kDrawHeight) +
                 " output took " + std::to_string(peak.load() >> 10) + " KiB for the time being");
        return;
    }
#endif
    draw();
}

}  // namespace fuzz
