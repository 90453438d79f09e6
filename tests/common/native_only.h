// Marks a test that needs what the browser build's test programs lack under node: child
// processes (fork), other programs, a display, the kernel's file attributes. It is skipped
// there, with the reason, and runs as before in the native builds.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define GLIMMORA_NATIVE_ONLY(why) GTEST_SKIP() << "native only: " << (why)
#else
#define GLIMMORA_NATIVE_ONLY(why) static_cast<void>(0)
#endif
