// The app's Java side as the engine reaches it: static void method calls by class, name and
// signature with at most one string argument. Callbacks into the game come back through
// Engine::postToMainThread.
#pragma once

#include <optional>
#include <string>

namespace eng {

class JavaBridge {
  public:
    virtual ~JavaBridge() = default;
    // A missing or throwing method is skipped with one log line; nothing is returned.
    virtual void callStaticVoid(const std::string& cls, const std::string& method,
                                const std::string& signature,
                                const std::optional<std::string>& arg) = 0;
};

}  // namespace eng
