// The two native entry points the Java side calls, as plain C++ functions. The JNI forms in
// src/bridge/jni/ and the desktop and headless programs all go through these.
#pragma once

#include <cstdint>

namespace glimmora {

// Library load: keeps the Java VM (may be null off Android) and returns JNI 1.4.
int32_t nativeLibraryLoad(void* javaVM);
inline constexpr int32_t kJniVersion14 = 0x00010004;

// Surface created with its size in pixels. First call: sets the view's frame size, creates the
// single GameApp and runs it (launch). Later calls: the surface was re-created.
void nativeSurfaceCreated(int width, int height);

// Ends the process-wide game objects (GameApp) so a new engine can launch again (tests, driver).
void nativeShutdown();

}  // namespace glimmora
