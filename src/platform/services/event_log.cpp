// Appends events, stamping each with the current game time.
#include "platform/services/event_log.h"

#include <utility>

namespace eng {

namespace {

template <typename Event>
void keep(std::deque<Event>& events, Event e, double now) {
    e.t = now;
    if (events.size() >= EventLog::kKept) events.pop_front();
    events.push_back(std::move(e));
}

}  // namespace

void EventLog::add(SoundEvent e) {
    keep(sounds, std::move(e), now());
}

void EventLog::add(JavaCallEvent e) {
    keep(java, std::move(e), now());
}

void EventLog::add(LogEvent e) {
    keep(logs, std::move(e), now());
}

void EventLog::add(BoxEvent e) {
    keep(boxes, std::move(e), now());
}

void EventLog::add(NotificationEvent e) {
    keep(notifications, std::move(e), now());
}

void EventLog::clear() {
    // Gives the memory back too: a long run that clears its log now and then stays flat.
    sounds = {};
    java = {};
    logs = {};
    boxes = {};
    notifications = {};
}

}  // namespace eng
