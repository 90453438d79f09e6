// Test-only native methods for the JVM harness (org.glimmora.salon.test.Probe): a call into
// Java from a native thread the VM has never seen (where FindClass alone would only search the
// system class loader), and read-outs of the engine and the process that the Java side cannot
// see.
#include <jni.h>

#include <clocale>

#include <optional>
#include <string>
#include <thread>

#include "bridge/jni/jni_session.h"
#include "bridge/jni/jni_strings.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"

namespace {
eng::Engine* engine() {
    return glimmora::jni::JniSession::instance().engine();
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_glimmora_salon_test_Probe_callFromNativeThread(JNIEnv* env, jclass,
                                                                               jstring cls,
                                                                               jstring method) {
    eng::Engine* e = engine();
    if (!e) return;
    const std::string c = glimmora::jni::toUtf8(env, cls);
    const std::string m = glimmora::jni::toUtf8(env, method);
    std::thread worker([&] { e->java().callStaticVoid(c, m, "()V", std::nullopt); });
    worker.join();
}

// The layer class of the scene the game is in, or null.
JNIEXPORT jstring JNICALL Java_org_glimmora_salon_test_Probe_runningScene(JNIEnv* env, jclass) {
    eng::Engine* e = engine();
    eng::Scene* scene = e ? e->director().getCurrentScene() : nullptr;
    return scene ? glimmora::jni::newJavaString(env, scene->layerClassName()) : nullptr;
}

// Seconds of game time.
JNIEXPORT jdouble JNICALL Java_org_glimmora_salon_test_Probe_gameTime(JNIEnv*, jclass) {
    eng::Engine* e = engine();
    return e ? e->director().getTotalTime() : -1.0;
}

// The decimal point of the process's C locale, as the JVM set it from the environment.
JNIEXPORT jstring JNICALL Java_org_glimmora_salon_test_Probe_decimalPoint(JNIEnv* env, jclass) {
    return glimmora::jni::newJavaString(env, std::localeconv()->decimal_point);
}

// The life (seconds) of the particle emitter file of the asset folder, as the engine reads it;
// -1 when it does not load.
JNIEXPORT jdouble JNICALL Java_org_glimmora_salon_test_Probe_particleLife(JNIEnv* env, jclass,
                                                                          jstring file) {
    if (!engine()) return -1.0;
    const auto system = eng::ParticleSystem::create(glimmora::jni::toUtf8(env, file));
    return system->isEmpty() ? -1.0 : system->getConfig().life;
}
}
