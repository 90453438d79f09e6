// The four callbacks the Java side makes into the game. Each must run on the frame thread:
// the JNI layer posts them there (Engine::postToMainThread); the desktop calls them directly.
#pragma once

#include <string>

namespace glimmora {

void ScaleMyView(const std::string& text);  // banner size report, a whole number as text
void isAdColonyAdAvailable();
void AdColonyVideoShown();
void saveShareCallback();

}  // namespace glimmora
