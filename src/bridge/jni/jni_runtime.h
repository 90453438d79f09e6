// The process's Java VM as the library sees it: the VM handed over at library load, the class
// loader of our own Java classes, and the JNIEnv of the calling thread (attached on demand).
#pragma once

#include <jni.h>

namespace glimmora::jni {

class JniRuntime {
  public:
    // Called once from JNI_OnLoad, on the Java thread that loads the library. Keeps the class
    // loader that loaded `anchorClass` (or, failing that, the thread's context loader):
    // FindClass on a thread attached from native code only sees the system class loader,
    // which on Android does not know the app's classes.
    static void install(JavaVM* vm, const char* anchorClass);

    static JavaVM* vm();
    // Global reference to the app's class loader, or null when none was found.
    static jobject classLoader();

    // The JNIEnv of the calling thread; a thread the VM does not know is attached as a daemon
    // and detached when it exits. Null when there is no VM or attaching failed.
    static JNIEnv* env(JavaVM* vm);

    // A local reference to the class named "org/example/Name", through the app's class loader
    // when there is one, else FindClass. Null when it does not exist; the exception is cleared.
    static jclass findClass(JNIEnv* env, jobject loader, const char* name);
};

}  // namespace glimmora::jni
