// Hands the memory the heap holds free back to the system, where the C library allows it
// (glibc); elsewhere it does nothing. The director calls it after a scene has gone, so a big
// scene's pages do not stay with the process once it is over.
#pragma once

namespace eng {

void returnFreeMemory();

}  // namespace eng
