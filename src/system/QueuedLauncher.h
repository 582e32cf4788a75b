#pragma once
// Starts command lines on a thread of its own, one after another in the order given, through another
// launcher: the caller's thread (the window's, during a repair run) does not wait while a process is
// created. Each command still starts as the inner launcher starts it and is never waited for.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "system/CommandLauncher.h"

namespace tarvo::system {

class QueuedLauncher final : public CommandLauncher {
public:
    explicit QueuedLauncher(CommandLauncher& inner) : inner_(inner) {}
    // Starts every command still queued, then ends the thread.
    ~QueuedLauncher() override;
    QueuedLauncher(const QueuedLauncher&) = delete;
    QueuedLauncher& operator=(const QueuedLauncher&) = delete;

    // Queues the line and returns at once: true when it was queued. Whether the start itself
    // succeeds is not known here (the repair run never uses it); a failed start is skipped.
    bool Start(const std::wstring& commandLine) override;

    // Returns when every command queued so far has been handed to the inner launcher.
    void WaitUntilStarted();

private:
    void StartQueued();

    CommandLauncher& inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::wstring> queue_;
    bool starting_ = false;  // the thread is inside the inner launcher
    bool stopping_ = false;
    std::thread thread_;     // made on the first Start
};

}  // namespace tarvo::system
