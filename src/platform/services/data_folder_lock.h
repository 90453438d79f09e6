// One writer per data folder: two copies of the game saving into one folder would each write
// their whole store, and the one saving last would erase what the other won. The lock is an
// flock(2) on <folder>/glimmora.lock, held while the object lives (the kernel lets go of it when
// the process ends, however it ends). The file stays, empty: it is never written, so taking the
// lock costs a folder that refuses writes nothing.
#pragma once

#include <string>

namespace eng {

class DataFolderLock {
  public:
    enum class State {
        Held,      // ours: this process writes the folder
        Busy,      // another copy of the game holds it
        Unlocked,  // the folder refuses the lock file (read-only, full): saves are refused too,
                   // so the game plays on, and why() says so
    };
    static constexpr const char* kFileName = "glimmora.lock";

    // folder ends with '/' or not. Once held, the temporary pictures a killed writer left in the
    // folder are removed (only now is no one else writing there).
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // One line for a person: which folder, who holds it, or why it could not be locked.
    const std::string& why() const { return why_; }

  private:
    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string why_;
};

}  // namespace eng
