// The queued launcher hands each line to the inner launcher on its own thread, in order, without the
// caller waiting, and starts whatever is still queued before it goes.
#include "system/QueuedLauncher.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo::system {
namespace {

// Records the lines it is given; the first start can be held until the test lets it go.
class HeldLauncher final : public CommandLauncher {
public:
    bool Start(const std::wstring& commandLine) override {
        if (lines.empty()) release.get_future().wait();
        lines.push_back(commandLine);
        if (commandLine == L"throw") throw std::runtime_error("cannot start");
        return true;
    }
    std::promise<void> release;
    std::vector<std::wstring> lines;
};

TEST(QueuedLauncherTest, ReturnsWhileAStartIsStillUnderwayAndKeepsTheOrder) {
    HeldLauncher inner;
    QueuedLauncher launcher(inner);
    EXPECT_TRUE(launcher.Start(L"first"));   // held inside the inner launcher
    EXPECT_TRUE(launcher.Start(L"second"));  // would never return if the caller waited
    EXPECT_TRUE(launcher.Start(L"third"));
    inner.release.set_value();
    launcher.WaitUntilStarted();
    EXPECT_EQ(inner.lines, (std::vector<std::wstring>{L"first", L"second", L"third"}));
}

TEST(QueuedLauncherTest, StartsWhatIsStillQueuedBeforeItGoes) {
    HeldLauncher inner;
    {
        QueuedLauncher launcher(inner);
        launcher.Start(L"throw");  // a start that fails does not stop the next
        launcher.Start(L"next");
        inner.release.set_value();
    }
    EXPECT_EQ(inner.lines, (std::vector<std::wstring>{L"throw", L"next"}));
}

}  // namespace
}  // namespace tarvo::system
