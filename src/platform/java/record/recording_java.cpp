// Records the call, then runs the desktop handler for the method, if one is registered.
#include "platform/java/record/recording_java.h"

#include "platform/services/event_log.h"

namespace eng {

void RecordingJava::callStaticVoid(const std::string& cls, const std::string& method,
                                   const std::string& signature,
                                   const std::optional<std::string>& arg) {
    log_.add(JavaCallEvent{0, cls, method, signature, arg});
    auto it = handlers_.find(method);
    if (it == handlers_.end() || !it->second) return;
    // A copy: the handler may replace itself.
    Handler h = it->second;
    h(arg);
}

}  // namespace eng
