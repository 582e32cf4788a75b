// The USB repairs at their places in a whole repair run: the order against the question, the log
// lines, the Windows folder of the run's platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/RepairRun.h"
#include "app/RepairRunRecorder.h"
#include "registry/RegistryKeyIo.h"
#include "support/KeyLock.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "UsbTestKeys.h"

using namespace tarvo;
using namespace tarvo::testing;
using namespace tarvo::testing::usb;
using Strings = std::vector<std::wstring>;

namespace {

constexpr wchar_t kStorageLine[] = L"Clearing USB Storage Device Driver's Information..";
constexpr wchar_t kDeviceLine[] = L"Clearing USB Device Driver's Information ..";
constexpr wchar_t kEnableLine[] = L"USB Storage Device Driver enabled";
const std::wstring kQuestion = L"ask Tarvo USB Fixer: Are You Sure About Clear All Of Your USB Device Driver's "
                               L"Information \r\nInclude USB Keyboard , USB Modems or Printers ?";

// The device records below Enum, listed from the parent so that a locked key shows up too.
Strings EnumSubkeys() {
    const host::UniqueRegKey parent = registry::OpenKey(kMachine, L"SYSTEM\\CurrentControlSet\\Enum", KEY_READ);
    return parent ? registry::SubkeyNames(parent.Get()) : Strings{};
}

// Notes what the registry held when the question was asked.
class AskingWindow : public app::RepairRunRecorder {
public:
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override {
        enumAtQuestion = EnumSubkeys();
        mountedAtQuestion = RawKeyExists(kMachine, kMounted);
        return RepairRunRecorder::AskYesNo(text, title);
    }
    Strings enumAtQuestion;
    bool mountedAtQuestion = true;
};

class UsbRun : public RegistrySandboxTest {
protected:
    void SetUp() override {
        WriteDword(kMachine, std::wstring(kUsbStor) + L"\\Disk\\1", L"seed", 1);
        WriteDword(kMachine, kMounted, L"\\DosDevices\\E:", 1);
        WriteDword(kMachine, std::wstring(kUsb) + L"\\VID_1\\2", L"seed", 1);
        platform_.windowsFolder = [this] { return windows_.Path(); };
    }
    void Run() { app::RepairRun(window_, registry_, platform_).Run(); }
    // The trace from the first entry that starts with `first`.
    Strings TraceFrom(const std::wstring& first) const {
        const auto at = std::find_if(window_.trace.begin(), window_.trace.end(),
                                     [&](const std::wstring& entry) { return entry.starts_with(first); });
        return {at, window_.trace.end()};
    }

    TempFolder windows_;
    app::RepairRunPlatform platform_;
    AskingWindow window_;
    RecordingMessageBoxes boxes_;
    registry::cRegistry registry_{boxes_};
};

TEST_F(UsbRun, StorageRecordsGoBeforeTheQuestionAndDevicesAfterYes) {
    const KeyLock lock(kMachine, kUsbStor);
    windows_.MakeFile(L"setupapi.log", 1);
    window_.Tick({4, 1});
    window_.answerYes = true;
    Run();
    EXPECT_EQ(window_.enumAtQuestion, Strings{L"USB"});
    EXPECT_FALSE(window_.mountedAtQuestion);
    EXPECT_TRUE(EnumSubkeys().empty());
    EXPECT_FALSE(windows_.Exists(L"setupapi.log"));
    const Strings fromQuestion = TraceFrom(L"ask ");
    ASSERT_GE(fromQuestion.size(), 3u);
    EXPECT_EQ(fromQuestion[0], kQuestion);
    EXPECT_EQ(fromQuestion[1], L"pause 50");
    EXPECT_EQ(fromQuestion[2], std::wstring(L"log ") + kDeviceLine);
    EXPECT_EQ(window_.lines[1], kStorageLine);
    EXPECT_EQ(window_.lines[2], kDeviceLine);
}

TEST_F(UsbRun, NoLeavesTheDevicesAndLogsNothing) {
    window_.Tick({1, 5});
    Run();
    EXPECT_TRUE(RawKeyExists(kMachine, std::wstring(kUsb) + L"\\VID_1\\2"));
    EXPECT_EQ(std::count(window_.lines.begin(), window_.lines.end(), kDeviceLine), 0);
    // The run goes straight on: the next thing after the question is the storage enable's line.
    const Strings fromQuestion = TraceFrom(L"ask ");
    ASSERT_GE(fromQuestion.size(), 2u);
    EXPECT_EQ(fromQuestion[1], std::wstring(L"log ") + kEnableLine);
}

TEST_F(UsbRun, StorageEnableLogsBeforeItsFirstProgressStepAndWritesNumbers) {
    window_.Tick({5});
    Run();
    const Strings fromLine = TraceFrom(std::wstring(L"log ") + kEnableLine);
    ASSERT_GE(fromLine.size(), 2u);
    EXPECT_EQ(fromLine[1], L"value 100");
    EXPECT_EQ(ReadDword(kMachine, L"System\\CurrentControlSet\\Services\\USB", L"DisableSelectiveSuspend"), 1u);
    EXPECT_EQ(ReadDword(kMachine, L"System\\CurrentControlSet\\Services\\USBSTOR", L"DisableSelectiveSuspend"), 1u);
    EXPECT_EQ(ReadDword(kMachine, L"System\\CurrentControlSet\\Services\\USBSTOR", L"Start"), 3u);
    // Nothing of the unticked groups.
    EXPECT_TRUE(RawKeyExists(kMachine, std::wstring(kUsbStor) + L"\\Disk\\1"));
    EXPECT_TRUE(RawKeyExists(kMachine, kUsb));
}

}  // namespace
