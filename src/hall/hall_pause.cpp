// The pause button.
#include "hall/hall.h"

namespace glimmora {

bool Hall::pressPause() {
    return false;
}

void Hall::CallPause() {}

}  // namespace glimmora
