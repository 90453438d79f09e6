// The Java classes the game calls into, in one place: the app's Java side must declare its
// static methods on exactly these classes.
#pragma once

namespace glimmora::java {

inline constexpr const char* kMainActivity = "org/glimmora/salon/MainActivity";
inline constexpr const char* kActivityBase = "org/glimmora/salon/ActivityBase";
inline constexpr const char* kJniBridge = "org/glimmora/salon/JniBridge";
inline constexpr const char* kAnalytics = "org/glimmora/salon/Analytics";

inline constexpr const char* kNoArgs = "()V";
inline constexpr const char* kStringArg = "(Ljava/lang/String;)V";

}  // namespace glimmora::java
