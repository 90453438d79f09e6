// Observers are kept in insertion order. Posting works on a snapshot, so observers may add or
// remove observers (themselves included) from inside their callback; a removal made while
// posting also stops a not-yet-called observer from being called by that post.
#include "platform/services/notification_center.h"

#include <algorithm>
#include <memory>

#include "platform/services/event_log.h"

namespace eng {

void NotificationCenter::addObserver(const void* owner, const std::string& name, Observer fn) {
    for (const auto& e : observers_) {
        if (e->owner == owner && e->name == name) {
            e->fn = std::move(fn);
            return;
        }
    }
    observers_.push_back(std::make_shared<Entry>(Entry{owner, name, std::move(fn), true}));
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::erase_if(observers_, [&](const std::shared_ptr<Entry>& e) {
        if (e->owner == owner && e->name == name) {
            e->live = false;
            return true;
        }
        return false;
    });
}

void NotificationCenter::removeAllObservers(const void* owner) {
    std::erase_if(observers_, [&](const std::shared_ptr<Entry>& e) {
        if (e->owner == owner) {
            e->live = false;
            return true;
        }
        return false;
    });
}

void NotificationCenter::postNotification(const std::string& name, void* object) {
    if (log_) log_->add(NotificationEvent{0, name});
    std::vector<std::shared_ptr<Entry>> matching;
    for (const auto& e : observers_)
        if (e->name == name) matching.push_back(e);
    for (const auto& e : matching) {
        // Copy the function: the callback may replace or remove its own entry.
        if (!e->live || !e->fn) continue;
        Observer fn = e->fn;
        fn(object);
    }
}

}  // namespace eng
