// Holder of the Java VM pointer.
#include "bridge/java_vm.h"

namespace glimmora {

namespace {
void* gJavaVM = nullptr;
}

void setJavaVM(void* vm) {
    gJavaVM = vm;
}
void* javaVM() {
    return gJavaVM;
}

}  // namespace glimmora
