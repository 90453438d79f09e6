// The Java VM handed over at library load, kept for the JNI back-end of the bridge.
#pragma once

namespace glimmora {

void setJavaVM(void* vm);
// Null off Android.
void* javaVM();

}  // namespace glimmora
