// The Java side through JNI: static void methods found by class, name and signature, called
// with string arguments. Classes and method ids are cached; a missing class or method, a
// signature that does not match the arguments, or a method that throws is skipped with one
// log line, and the game goes on.
#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/jni/jni_runtime.h"
#include "platform/java/java_bridge.h"

namespace glimmora::jni {

class JniJavaBridge : public eng::JavaBridge {
  public:
    // vm may be null (every call is then skipped with a log line). classLoader is the app's
    // loader (a global reference that outlives the bridge), or null to use FindClass.
    explicit JniJavaBridge(JavaVM* vm, jobject classLoader = JniRuntime::classLoader());
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    void callStaticVoid(const std::string& cls, const std::string& method,
                        const std::string& signature,
                        const std::optional<std::string>& arg) override;
    // The same with any number of string arguments; the signature must take exactly that
    // many java.lang.String and return void.
    void callStaticVoidStrings(const std::string& cls, const std::string& method,
                               const std::string& signature, const std::vector<std::string>& args);

  private:
    // Global reference, cached; null when the class does not exist.
    jclass classFor(JNIEnv* env, const std::string& name);
    jmethodID methodFor(JNIEnv* env, jclass cls, const std::string& key, const std::string& method,
                        const std::string& signature);
    static void report(const std::string& line);

    JavaVM* vm_;
    jobject loader_;
    std::mutex mutex_;
    std::map<std::string, jclass> classes_;
    std::map<std::string, jmethodID> methods_;
};

// Number of String parameters of a "(Ljava/lang/String;...)V" signature; -1 for any other.
int stringParameterCount(const std::string& signature);

}  // namespace glimmora::jni
