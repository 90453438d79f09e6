// Log lines go to the event log (so runs can be checked) and to standard error; message boxes
// are recorded and handed to the back-end's presenter.
#include "platform/services/platform.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/event_log.h"
#include "platform/services/log_text.h"

namespace eng {

Platform::Platform(EventLog& log, std::string deviceLanguage, std::string writablePath)
    : events_(log), language_(std::move(deviceLanguage)), writable_(std::move(writablePath)) {
    if (!writable_.empty() && writable_.back() != '/') writable_ += '/';
}

void Platform::log(const char* fmt, ...) {
    if (!fmt) return;
    char small[512];
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = fmt;  // a broken format: keep the raw text rather than lose the line
    } else if (static_cast<size_t>(n) < sizeof small) {
        line.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, again);
        line.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(again);
    logLine(line);
}

void Platform::logLine(const std::string& line) {
    std::string_view trimmed = line;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
        trimmed.remove_suffix(1);
    // Names and messages in a line may come from a damaged file: one line of text whatever
    // bytes they held.
    std::string text = escapedForLog(trimmed);
    if (!quiet_) std::fprintf(stderr, "%s\n", text.c_str());
    events_.add(LogEvent{0, std::move(text)});
}

void Platform::messageBox(const std::string& text, const std::string& title) {
    events_.add(BoxEvent{0, text, title});
    if (presenter_) presenter_(text, title);
}

}  // namespace eng
