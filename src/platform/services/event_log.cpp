// Appends events, stamping each with the current game time.
#include "platform/services/event_log.h"

#include <utility>

namespace eng {

void EventLog::add(SoundEvent e) {
    e.t = now();
    sounds.push_back(std::move(e));
}

void EventLog::add(JavaCallEvent e) {
    e.t = now();
    java.push_back(std::move(e));
}

void EventLog::add(LogEvent e) {
    e.t = now();
    logs.push_back(std::move(e));
}

void EventLog::add(BoxEvent e) {
    e.t = now();
    boxes.push_back(std::move(e));
}

void EventLog::add(NotificationEvent e) {
    e.t = now();
    notifications.push_back(std::move(e));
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
