// Java side for desktop and headless runs: records every call into the event log and, where a
// handler is registered for a method, does the desktop's sensible thing (the exit flow closes
// the game, the share sheet logs the screenshot's path).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/java/java_bridge.h"

namespace eng {

class EventLog;

class RecordingJava : public JavaBridge {
  public:
    explicit RecordingJava(EventLog& log) : log_(log) {}
    void callStaticVoid(const std::string& cls, const std::string& method,
                        const std::string& signature,
                        const std::optional<std::string>& arg) override;
    using Handler = std::function<void(const std::optional<std::string>&)>;
    // Desktop behaviour for a method name (any class).
    void setHandler(const std::string& method, Handler h) { handlers_[method] = std::move(h); }

  private:
    EventLog& log_;
    std::map<std::string, Handler> handlers_;
};

}  // namespace eng
