// Watches an X display for top-level windows being shown, from before the program under test
// starts: a test waits on the window's own map event instead of asking around for it, and can
// tell how many windows the program showed.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace glimmora::testing {

class WindowWatch {
  public:
    // Connects to the display; connected() is false when it could not.
    explicit WindowWatch(const std::string& display);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool connected() const { return display_ != nullptr; }

    // Waits until a top-level window of exactly this name is shown and returns its id ("0x..."),
    // or empty once the deadline passes or keepWaiting() says no (it is asked a few times a
    // second).
    std::string waitForShown(const std::string& name,
                             std::chrono::steady_clock::time_point deadline,
                             const std::function<bool()>& keepWaiting);

    // How many times a top-level window was shown up to now, whatever its name (each map of a
    // window counts; a window can be gone before its name could be read).
    int timesShown();

  private:
    struct Shown {
        unsigned long window;
        std::string name;
    };
    // Reads the events that have arrived, without waiting.
    void readEvents();
    std::string nameOf(unsigned long window);

    _XDisplay* display_ = nullptr;
    std::vector<Shown> shown_;
};

}  // namespace glimmora::testing
