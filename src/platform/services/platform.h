// Small platform services: the log, the modal message box, the device language, the writable
// folder, and how the device is tilted.
#pragma once

#include <functional>
#include <string>

namespace eng {

class EventLog;

class Platform {
  public:
    Platform(EventLog& log, std::string deviceLanguage, std::string writablePath);

    // printf-style; one line to the event log and to standard error. Line breaks, control
    // bytes and bytes that are not UTF-8 inside it are written as \xNN (log_text.h).
    void log(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void logLine(const std::string& line);
    // Recorded, then shown by the back-end's presenter if one is set (desktop: non-blocking).
    void messageBox(const std::string& text, const std::string& title);
    void setMessageBoxPresenter(std::function<void(const std::string&, const std::string&)> p) {
        presenter_ = std::move(p);
    }
    // Two-letter code as the device reports it (not normalised).
    const std::string& getCurrentLanguageCode() const { return language_; }
    void setCurrentLanguageCode(std::string code) { language_ = std::move(code); }
    // Folder for the settings store and screenshots; ends with '/'.
    const std::string& getWritablePath() const { return writable_; }
    void setQuietStderr(bool quiet) { quiet_ = quiet; }
    // True where the accelerometer is played with the arrow keys (or a stick) instead of a
    // sensor, so a game can tell the player which keys tilt. Set by the input back-end.
    bool tiltsByKeys() const { return tiltKeys_; }
    void setTiltsByKeys(bool keys) { tiltKeys_ = keys; }
    // True where leaving the app is a step a player takes by mistake (a desktop's Escape), so a
    // game asks first; a phone's own exit flow asks in its own way.
    bool asksBeforeExit() const { return asksBeforeExit_; }
    void setAsksBeforeExit(bool asks) { asksBeforeExit_ = asks; }

  private:
    EventLog& events_;
    std::string language_, writable_;
    std::function<void(const std::string&, const std::string&)> presenter_;
    bool quiet_ = false;
    bool tiltKeys_ = false;
    bool asksBeforeExit_ = false;
};

}  // namespace eng
