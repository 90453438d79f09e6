// Named notifications with an optional object; observers by name and owner.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class EventLog;

class NotificationCenter {
  public:
    explicit NotificationCenter(EventLog* log = nullptr) : log_(log) {}
    using Observer = std::function<void(void* object)>;
    void addObserver(const void* owner, const std::string& name, Observer fn);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // Observers added while posting are called from the next post on; an observer removed
    // while posting is not called again, not even later in the same post (its owner may be
    // gone). Adding again for the same owner and name replaces the callback.
    void postNotification(const std::string& name, void* object = nullptr);

  private:
    struct Entry {
        const void* owner;
        std::string name;
        Observer fn;
        bool live;
    };
    // Shared so that a post's snapshot sees removals made during it.
    std::vector<std::shared_ptr<Entry>> observers_;
    EventLog* log_;
};

// Posted by the engine when the drawing surface was created again.
inline constexpr const char* kEventComeToForeground = "event_come_to_foreground";

}  // namespace eng
