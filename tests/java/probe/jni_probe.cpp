// Test-only native method for the JVM harness: calls a static void Java method through the
// game's JNI bridge from a native thread the VM has never seen, the case where FindClass
// alone would only search the system class loader.
#include <jni.h>

#include <optional>
#include <string>
#include <thread>

#include "bridge/jni/jni_session.h"
#include "bridge/jni/jni_strings.h"
#include "platform/engine.h"

extern "C" JNIEXPORT void JNICALL Java_org_glimmora_salon_test_Probe_callFromNativeThread(
    JNIEnv* env, jclass, jstring cls, jstring method) {
    eng::Engine* engine = glimmora::jni::JniSession::instance().engine();
    if (!engine) return;
    const std::string c = glimmora::jni::toUtf8(env, cls);
    const std::string m = glimmora::jni::toUtf8(env, method);
    std::thread worker([&] { engine->java().callStaticVoid(c, m, "()V", std::nullopt); });
    worker.join();
}
