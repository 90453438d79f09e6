// What the platform did, stamped with game time: sounds, Java calls, log lines, message boxes
// and notifications. The recording back-ends and the platform services write it; tools read it.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace eng {

struct SoundEvent {
    double t = 0;
    std::string op;  // effect, stop-effect, stop-all-effects, music, stop-music, pause-music,
                     // resume-music, effects-volume, music-volume
    std::string file;
    bool loop = false;
    unsigned id = 0;
    float volume = 0;
    std::string played;  // the asset the file was found as ("fr/<file>" or the file itself)
};

struct JavaCallEvent {
    double t = 0;
    std::string cls, method, signature;
    std::optional<std::string> arg;
};

struct LogEvent {
    double t = 0;
    std::string text;
};

struct BoxEvent {
    double t = 0;
    std::string text, title;
};

struct NotificationEvent {
    double t = 0;
    std::string name;
};

// Each kind keeps its last kKept events and forgets older ones, so a game that runs for days
// holds a bounded log (about 135 bytes an event: some 1.4 MB a kind at most).
class EventLog {
  public:
    static constexpr size_t kKept = 10000;

    // The clock that stamps events (the director's game time).
    void setClock(const double* seconds) { clock_ = seconds; }
    double now() const { return clock_ ? *clock_ : 0.0; }

    // Each add stamps the event's t with now(), whatever the caller put there.
    void add(SoundEvent e);
    void add(JavaCallEvent e);
    void add(LogEvent e);
    void add(BoxEvent e);
    void add(NotificationEvent e);
    // Forgets every event and frees the memory they took.
    void clear();

    std::deque<SoundEvent> sounds;
    std::deque<JavaCallEvent> java;
    std::deque<LogEvent> logs;
    std::deque<BoxEvent> boxes;
    std::deque<NotificationEvent> notifications;

  private:
    const double* clock_ = nullptr;
};

}  // namespace eng
