#include "system/QueuedLauncher.h"

namespace tarvo::system {

QueuedLauncher::~QueuedLauncher() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool QueuedLauncher::Start(const std::wstring& commandLine) {
    try {
        const std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { StartQueued(); });
        queue_.push_back(commandLine);
    } catch (...) {
        return false;  // no memory or no thread: the command is not started
    }
    changed_.notify_all();
    return true;
}

void QueuedLauncher::WaitUntilStarted() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !starting_; });
}

void QueuedLauncher::StartQueued() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to start
        const std::wstring line = std::move(queue_.front());
        queue_.pop_front();
        starting_ = true;
        lock.unlock();
        try {
            inner_.Start(line);
        } catch (...) {
            // A launcher that throws has not started this command; the next one follows.
        }
        lock.lock();
        starting_ = false;
        changed_.notify_all();
    }
}

}  // namespace tarvo::system
