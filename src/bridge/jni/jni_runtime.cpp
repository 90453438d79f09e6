// The VM, the app's class loader and per-thread environments.
#include "bridge/jni/jni_runtime.h"

#include <atomic>
#include <string>

#include "bridge/jni/jni_strings.h"

namespace glimmora::jni {

namespace {

// Hands out the VM, the app's class loader and a JNIEnv for the calling thread, and looks classes
// up by name. install fills the two atomics below; until it has run, vm() and classLoader() give
// null. env and findClass work only from their arguments, not from these globals. A thread that
// env attaches is noted in a thread-local, whose destructor detaches it again when the thread
// ends.
std::atomic<JavaVM*> gVm{nullptr};
std::atomic<jobject> gLoader{nullptr};

// Detaches a thread we attached when it ends, so its Java peer does not outlive it.
struct AttachedThread {
    // Stays null on a thread the VM already knew, so such a thread is not detached here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread tAttached;

// Calls Class.getClassLoader on cls itself, so the method id comes from java.lang.Class. Returns a
// local reference the caller deletes, or null.
jobject loaderOf(JNIEnv* env, jclass cls) {
    jclass classClass = env->FindClass("java/lang/Class");
    if (!classClass) return nullptr;
    jmethodID getLoader =
        env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getLoader ? env->CallObjectMethod(cls, getLoader) : nullptr;
    env->DeleteLocalRef(classClass);
    // Catches both a failed method lookup and a throwing call, since either leaves an exception
    // pending.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return loader;
}

jobject contextLoader(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (!threadClass) return nullptr;
    jobject loader = nullptr;
    jmethodID current =
        env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getLoader = current ? env->GetMethodID(threadClass, "getContextClassLoader",
                                                     "()Ljava/lang/ClassLoader;")
                                  : nullptr;
    if (getLoader) {
        jobject thread = env->CallStaticObjectMethod(threadClass, current);
        // The exception check comes first because a Java method must not be called while an
        // exception is pending.
        if (thread && !env->ExceptionCheck()) loader = env->CallObjectMethod(thread, getLoader);
        if (thread) env->DeleteLocalRef(thread);
    }
    env->DeleteLocalRef(threadClass);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (loader) env->DeleteLocalRef(loader);
        return nullptr;
    }
    return loader;
}

}  // namespace

void JniRuntime::install(JavaVM* vm, const char* anchorClass) {
    gVm = vm;
    JNIEnv* e = env(vm);
    // A repeated install replaces the VM but keeps the first loader.
    if (!e || gLoader.load()) return;
    jobject loader = nullptr;
    // During JNI_OnLoad FindClass searches the loader of the class that loaded the library.
    if (jclass anchor = e->FindClass(anchorClass)) {
        loader = loaderOf(e, anchor);
        e->DeleteLocalRef(anchor);
    } else {
        e->ExceptionClear();
    }
    if (!loader) loader = contextLoader(e);
    if (loader) {
        // The local reference ends with this native call and belongs to this thread; the global
        // one can be used later from other threads.
        gLoader = e->NewGlobalRef(loader);
        e->DeleteLocalRef(loader);
    }
}

JavaVM* JniRuntime::vm() {
    return gVm;
}

jobject JniRuntime::classLoader() {
    return gLoader;
}

JNIEnv* JniRuntime::env(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* e = nullptr;
    // GetEnv does not attach; it only tells a detached thread from other failures, which give null
    // below.
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4);
    if (rc == JNI_OK) return e;
    if (rc != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("glimmora-native"), nullptr};
    // A daemon thread does not hold up the VM when it shuts down.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&e), &args) != JNI_OK)
        return nullptr;
    tAttached.vm = vm;
    return e;
}

jclass JniRuntime::findClass(JNIEnv* env, jobject loader, const char* name) {
    if (loader) {
        jclass loaderClass = env->GetObjectClass(loader);
        jmethodID loadClass =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        env->DeleteLocalRef(loaderClass);
        if (loadClass) {
            // loadClass wants the dotted name: "org/glimmora/salon/GameRenderer" becomes
            // "org.glimmora.salon.GameRenderer".
            std::string dotted = name;
            for (char& c : dotted)
                if (c == '/') c = '.';
            jstring jname = newJavaString(env, dotted);
            jobject cls = jname ? env->CallObjectMethod(loader, loadClass, jname) : nullptr;
            if (jname) env->DeleteLocalRef(jname);
            // loadClass reports an unknown class by throwing, so the exception decides, not the
            // result. A string that could not be created also leaves an exception and falls
            // through to the clearing below.
            if (!env->ExceptionCheck()) return static_cast<jclass>(cls);
            if (cls) env->DeleteLocalRef(cls);
        }
        env->ExceptionClear();
        return nullptr;
    }
    jclass cls = env->FindClass(name);
    if (!cls) env->ExceptionClear();
    return cls;
}

}  // namespace glimmora::jni
