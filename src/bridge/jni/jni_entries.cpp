// The native methods of org.glimmora.salon.GameRenderer (the renderer's entry points) and of
// org.glimmora.salon.JniBridge (the four callbacks), and JNI_OnLoad. Each is a thin shim over
// JniSession and the game's own entry points; nothing may throw back into the VM.
#include <jni.h>

#include <cstdio>
#include <exception>
#include <string>

#include "bridge/java_callbacks.h"
#include "bridge/jni/jni_names.h"
#include "bridge/jni/jni_runtime.h"
#include "bridge/jni/jni_session.h"
#include "bridge/jni/jni_strings.h"
#include "launch/native_entry.h"
#include "platform/app/application.h"
#include "platform/engine.h"

using glimmora::jni::JniRuntime;
using glimmora::jni::JniSession;

namespace {

// A C++ exception must not cross into the VM: log it and carry on.
template <class Fn>
void guarded(const char* entry, Fn&& fn) {
    try {
        // The guard covers only what fn does before it returns. A callback posted for the next
        // frame runs after this block has been left, so its exceptions are not caught here.
        fn();
    } catch (const std::exception& e) {
        // Written to stderr rather than the engine's log, so reporting needs no engine; JNI_OnLoad
        // goes through here as well.
        std::fprintf(stderr, "glimmora: %s failed: %s\n", entry, e.what());
    } catch (...) {
        std::fprintf(stderr, "glimmora: %s failed\n", entry);
    }
}

// Shared by the four touch entries, which differ only in the phase they pass. The pointer id and
// the position go on to the session as received. Capturing by reference is fine because guarded
// runs the lambda before this function returns.
void touch(eng::TouchPhase phase, jint id, jfloat x, jfloat y) {
    guarded("touch", [&] { JniSession::instance().touch(phase, id, eng::Vec2{x, y}); });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // The VM calls this once, when the library is loaded and before any native method below can
    // run. The runtime is installed first, so it already holds the VM when the game's own load
    // step runs.
    guarded("JNI_OnLoad", [&] {
        JniRuntime::install(vm, glimmora::jni::kRendererClass);
        glimmora::nativeLibraryLoad(vm);
    });
    // Returned even when the guarded block logged a failure, so the VM still accepts the library.
    // JNI reads this value as the version the library needs, and one it doesn't support would make
    // the load fail.
    return JNI_VERSION_1_4;
}

// ---- org.glimmora.salon.GameRenderer ----

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                           jstring assets,
                                                                           jstring writable,
                                                                           jstring language) {
    guarded("nativeSetPaths", [&] {
        // The Java strings are converted here, during the call, because env and these local
        // references are valid only on this thread and until the method returns.
        JniSession::instance().setPaths(glimmora::jni::toUtf8(env, assets),
                                        glimmora::jni::toUtf8(env, writable),
                                        glimmora::jni::toUtf8(env, language));
    });
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeSurfaceCreated(JNIEnv*, jclass,
                                                                                 jint width,
                                                                                 jint height) {
    guarded("nativeSurfaceCreated", [&] { JniSession::instance().surfaceCreated(width, height); });
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeRender(JNIEnv*, jclass) {
    guarded("nativeRender", [] { JniSession::instance().frame(); });
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeShutdown(JNIEnv*, jclass) {
    guarded("nativeShutdown", [] { JniSession::instance().shutdown(); });
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                               jint id, jfloat x,
                                                                               jfloat y) {
    touch(eng::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeTouchesMove(JNIEnv*, jclass,
                                                                              jint id, jfloat x,
                                                                              jfloat y) {
    touch(eng::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                             jint id, jfloat x,
                                                                             jfloat y) {
    touch(eng::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeTouchesCancel(JNIEnv*, jclass,
                                                                                jint id, jfloat x,
                                                                                jfloat y) {
    // Kept apart from Ended so that a layer can tell an interrupted gesture from a lifted finger;
    // SceneLayer has a separate handler for each.
    touch(eng::TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeKeyBack(JNIEnv*, jclass) {
    guarded("nativeKeyBack", [] {
        // The key press is only queued as input here, and on the frame thread. The engine is
        // looked up inside the inner lambda, so it is the one current when that lambda runs.
        JniSession::instance().onFrameThread([] { eng::Engine::current().input().queueBack(); });
    });
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeOnPause(JNIEnv*, jclass) {
    guarded("nativeOnPause", [] {
        JniSession::instance().onFrameThread([] {
            // The application is fetched and tested when the lambda runs, not when Java calls. A
            // pause with no application set therefore does nothing.
            if (auto* app = eng::Engine::current().application())
                app->applicationDidEnterBackground();
        });
    });
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeOnResume(JNIEnv*, jclass) {
    guarded("nativeOnResume", [] {
        JniSession::instance().onFrameThread([] {
            // The counterpart of the pause above, with the same test: without an application the
            // resume is dropped.
            if (auto* app = eng::Engine::current().application())
                app->applicationWillEnterForeground();
        });
    });
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_GameRenderer_nativeOnAccelerometer(
    JNIEnv*, jclass, jfloat x, jfloat y, jfloat z, jlong timestampNanos) {
    guarded("nativeOnAccelerometer", [&] {
        // Nanoseconds become seconds, so 1500000000 gives 1.5. The value is widened to double
        // before scaling because a float's roughly seven digits would lose the small steps between
        // samples of a large timestamp.
        const eng::Acceleration a{x, y, z, static_cast<double>(timestampNanos) * 1e-9};
        // The sample is captured by value, since the inner lambda must not depend on this
        // function's locals if it runs after the return.
        JniSession::instance().onFrameThread(
            [a] { eng::Engine::current().input().queueAcceleration(a); });
    });
}

// ---- org.glimmora.salon.JniBridge: always delivered at the start of the next frame ----

JNIEXPORT void JNICALL Java_org_glimmora_salon_JniBridge_ScaleMyView(JNIEnv* env, jclass,
                                                                     jstring text) {
    guarded("ScaleMyView", [&] {
        // The init-capture converts the text now and the lambda owns the result. Capturing the
        // jstring instead would leave the next frame with a reference that ended with this call.
        // Whether the text is a number from 0 to 100 is checked later, in ScaleMyView.
        JniSession::instance().post(
            [t = glimmora::jni::toUtf8(env, text)] { glimmora::ScaleMyView(t); });
    });
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_JniBridge_isAdColonyAdAvailable(JNIEnv*, jclass) {
    // Posted although there is no argument to convert: the callback shows a message box and writes
    // to the store, which belongs on the frame thread.
    guarded("isAdColonyAdAvailable",
            [] { JniSession::instance().post([] { glimmora::isAdColonyAdAvailable(); }); });
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_JniBridge_AdColonyVideoShown(JNIEnv*, jclass) {
    // Clears the saved flag that isAdColonyAdAvailable sets, and is posted the same way so that
    // both writes happen on the frame thread.
    guarded("AdColonyVideoShown",
            [] { JniSession::instance().post([] { glimmora::AdColonyVideoShown(); }); });
}

JNIEXPORT void JNICALL Java_org_glimmora_salon_JniBridge_saveShareCallback(JNIEnv*, jclass) {
    guarded("saveShareCallback",
            [] { JniSession::instance().post([] { glimmora::saveShareCallback(); }); });
}

}  // extern "C"
