// Text between the game (UTF-8) and Java (UTF-16). JNI's own UTF-8 calls take "modified"
// UTF-8, which differs for NUL and characters outside the basic plane and aborts a checking
// VM on malformed input, so we convert through UTF-16 ourselves.
#pragma once

#include <jni.h>

#include <string>

namespace glimmora::jni {

// A new local reference (the caller deletes it), or null when the VM is out of memory (the
// pending OutOfMemoryError is left for the caller to clear). Malformed UTF-8 becomes U+FFFD.
jstring newJavaString(JNIEnv* env, const std::string& utf8);

// The text of a Java string; a null reference gives "". Unpaired surrogates become U+FFFD.
std::string toUtf8(JNIEnv* env, jstring s);

// The conversions themselves, for the above and for tests.
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const char16_t* text, size_t length);

}  // namespace glimmora::jni
