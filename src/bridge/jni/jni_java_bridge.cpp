// Static void calls into Java; every local reference made here is deleted before returning,
// and no Java exception is left pending for the caller.
#include "bridge/jni/jni_java_bridge.h"

#include <cstdio>

#include "bridge/jni/jni_strings.h"
#include "platform/engine.h"

namespace glimmora::jni {

namespace {

// Makes static void Java calls whose arguments are all strings. callStaticVoid turns its optional
// argument into a list for callStaticVoidStrings, which checks the signature, gets this thread's
// environment, resolves class and method through two caches, builds the Java strings and makes the
// call. classFor and methodFor use the caches without locking, so their caller must hold mutex_. A
// call that cannot be made is reported and dropped.
constexpr const char* kStringParam = "Ljava/lang/String;";

// "java.lang.IllegalStateException: why" for the pending exception, which is cleared.
std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before the lookups below, since JNI forbids most calls while an exception is
    // pending. The local reference in thrown keeps the object reachable.
    env->ExceptionClear();
    if (!thrown) return "an exception";
    std::string text = "an exception";
    jclass objectClass = env->FindClass("java/lang/Object");
    if (objectClass) {
        // Looking toString up on Object suits any exception class; the call still runs the
        // object's own override.
        jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString may throw as well; the placeholder text then stays.
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else if (s) {
                text = toUtf8(env, s);
            }
            if (s) env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(objectClass);
    }
    // A failed FindClass or GetMethodID leaves an exception of its own, which is cleared here.
    env->ExceptionClear();
    env->DeleteLocalRef(thrown);
    return text;
}

}  // namespace

int stringParameterCount(const std::string& signature) {
    const std::string param = kStringParam;
    // The shortest accepted signature is "()V". Testing for 3 characters first keeps the unsigned
    // subtractions below from wrapping around.
    if (signature.size() < 3 || signature.front() != '(') return -1;
    if (signature.compare(signature.size() - 2, 2, ")V") != 0) return -1;
    const std::string params = signature.substr(1, signature.size() - 3);
    // One parameter is 18 characters long. "(Ljava/lang/String;I)V" leaves 19 between the brackets
    // and is refused, while "()V" leaves 0 and counts as no parameters.
    if (params.size() % param.size() != 0) return -1;
    int n = 0;
    for (size_t i = 0; i < params.size(); i += param.size(), ++n)
        if (params.compare(i, param.size(), param) != 0) return -1;
    return n;
}

JniJavaBridge::JniJavaBridge(JavaVM* vm, jobject classLoader) : vm_(vm), loader_(classLoader) {}

JniJavaBridge::~JniJavaBridge() {
    // Only on a thread the VM already knows: attaching while the process ends could hang.
    JNIEnv* env = nullptr;
    if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return;
    // Only the classes are global references; method ids are not references and need no release.
    for (auto& [name, cls] : classes_)
        if (cls) env->DeleteGlobalRef(cls);
}

void JniJavaBridge::report(const std::string& line) {
    if (eng::Engine* engine = eng::Engine::currentOrNull()) {
        engine->platform().logLine(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void JniJavaBridge::callStaticVoid(const std::string& cls, const std::string& method,
                                   const std::string& signature,
                                   const std::optional<std::string>& arg) {
    std::vector<std::string> args;
    if (arg) args.push_back(*arg);
    callStaticVoidStrings(cls, method, signature, args);
}

jclass JniJavaBridge::classFor(JNIEnv* env, const std::string& name) {
    if (auto it = classes_.find(name); it != classes_.end()) return it->second;
    jclass local = JniRuntime::findClass(env, loader_, name.c_str());
    if (!local) return nullptr;  // not cached: the class may still be loaded later
    // A local reference ends with the native call and belongs to one thread, so only a global one
    // can be cached.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (global) classes_[name] = global;
    return global;
}

jmethodID JniJavaBridge::methodFor(JNIEnv* env, jclass cls, const std::string& key,
                                   const std::string& method, const std::string& signature) {
    // The key includes the signature, so overloads get separate entries. An id stays valid while
    // its class is loaded, which the global reference in classes_ ensures.
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();  // NoSuchMethodError, or the class failed to initialise
        return nullptr;
    }
    methods_[key] = id;
    return id;
}

void JniJavaBridge::callStaticVoidStrings(const std::string& cls, const std::string& method,
                                          const std::string& signature,
                                          const std::vector<std::string>& args) {
    const std::string what = "Java call " + cls + "." + method + signature + " skipped: ";
    const int expected = stringParameterCount(signature);
    // CallStaticVoidMethodA is not told the array's length and reads as many values as the method
    // declares, so a count mismatch has to stop here.
    if (expected < 0 || static_cast<size_t>(expected) != args.size()) {
        report(what + "the signature does not take " + std::to_string(args.size()) +
               " string argument(s)");
        return;
    }
    JNIEnv* env = JniRuntime::env(vm_);
    if (!env) {
        report(what + "no Java VM on this thread");
        return;
    }
    // A pending exception from elsewhere would make every JNI call below undefined.
    if (env->ExceptionCheck()) env->ExceptionClear();

    jclass klass = nullptr;
    jmethodID id = nullptr;
    {
        // Not held during the call itself: the Java method may call back into the game.
        std::lock_guard lock(mutex_);
        // The class reference stays in classes_ until the destructor, so klass remains usable
        // after the lock is released.
        klass = classFor(env, cls);
        if (klass) id = methodFor(env, klass, cls + "." + method + signature, method, signature);
    }
    if (!klass) {
        report(what + "no such class");
        return;
    }
    if (!id) {
        report(what + "no such static method");
        return;
    }
    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    strings.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        jstring s = newJavaString(env, args[i]);
        if (!s) {
            // Clears the error left by the failed allocation, then releases the strings made for
            // earlier arguments.
            env->ExceptionClear();
            for (jstring made : strings) env->DeleteLocalRef(made);
            report(what + "out of memory for its argument");
            return;
        }
        strings.push_back(s);
        values[i].l = s;
    }
    env->CallStaticVoidMethodA(klass, id, values.data());
    std::string failure;
    if (env->ExceptionCheck()) failure = takeException(env);
    // Released by hand because on a thread that does not return to Java, local references would
    // pile up with each call.
    for (jstring s : strings) env->DeleteLocalRef(s);
    if (!failure.empty())
        report("Java call " + cls + "." + method + signature + " threw " + failure);
}

}  // namespace glimmora::jni
