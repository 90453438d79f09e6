// The renderer class whose native methods we provide (the JNI symbol names spell it out too)
// and the one engine-level call into Java, the message box (on the JNI bridge class of
// bridge/java_classes.h).
#pragma once

namespace glimmora::jni {

inline constexpr const char* kRendererClass = "org/glimmora/salon/GameRenderer";
// JniBridge.showMessageBox(String text, String title): shows a modal alert.
inline constexpr const char* kShowMessageBoxMethod = "showMessageBox";
inline constexpr const char* kShowMessageBoxSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

}  // namespace glimmora::jni
