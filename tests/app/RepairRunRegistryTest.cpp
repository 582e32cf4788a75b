// The repair run against a hostile registry: unreadable device keys, registry links in the USB trees,
// and a long delete that must let the window process its messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RepairRunRecorder.h"
#include "app/RepairRun.h"
#include "registry/KeyTreeWalk.h"
#include "support/KeyLock.h"
#include "support/RegistryLinkKey.h"
#include "support/RegistryProbe.h"

namespace tarvo::app {
namespace {

const HKEY kMachine = HKEY_LOCAL_MACHINE;
// kUsb is a different key from kUsbStor, even though its text is a prefix of it.
const std::wstring kUsbStor = L"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR";
const std::wstring kUsb = L"SYSTEM\\CurrentControlSet\\Enum\\USB";

class RepairRunRegistryTest : public RepairRunTestBase {
protected:
    // Lines keep their log order, so the result can be paired by index with the devices that were
    // locked.
    std::vector<std::wstring> LinesStartingWith(const std::wstring& prefix) const {
        std::vector<std::wstring> found;
        std::copy_if(window_.lines.begin(), window_.lines.end(), std::back_inserter(found),
                     [&](const std::wstring& line) { return line.starts_with(prefix); });
        return found;
    }
};

// Three device keys are denied to the administrators. Each must get its own log line naming its
// path, yet the run shows one message box in all and still reaches its closing lines.
TEST_F(RepairRunRegistryTest, UnreadableDeviceKeysAreLoggedByPathWithOneBoxForTheRun) {
    const std::vector<std::wstring> devices = {kUsbStor + L"\\D1", kUsbStor + L"\\D2", kUsbStor + L"\\D3"};
    std::vector<std::unique_ptr<testing::KeyLock>> locks;
    for (const std::wstring& device : devices) {
        testing::WriteKey(kMachine, device + L"\\Instance");
        // Denying the administrators: the Everyone grant cannot lift that.
        locks.push_back(std::make_unique<testing::KeyLock>(kMachine, device, testing::kAdministratorsSid));
    }
    // Option 4 alone is what reaches the USBSTOR tree in these tests.
    window_.Tick({4});
    Run();
    EXPECT_EQ(boxes_.Texts(), std::vector<std::wstring>{L"Error opening key."});
    const std::vector<std::wstring> logged = LinesStartingWith(L"Error opening key: ");
    // The indexed loop below relies on this count.
    ASSERT_EQ(logged.size(), devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        // Only the path and the opening " (" are compared; the error detail after them may vary.
        EXPECT_TRUE(logged[i].starts_with(L"Error opening key: HKEY_LOCAL_MACHINE\\" + devices[i] + L" (")) << logged[i];
    }
    EXPECT_EQ(window_.lines.back(), L"}");  // the run went on to its end
}

// USBSTOR is created as a registry link to Software\Victim. The run must remove the link itself
// and leave the key it points to, along with that key's value.
TEST_F(RepairRunRegistryTest, AUsbStorageTreeThatLinksElsewhereIsRemovedAsALink) {
    testing::WriteString(kMachine, L"Software\\Victim\\Inner", L"v", L"kept");
    // The parent of USBSTOR must exist before the link can be made under it.
    testing::WriteKey(kMachine, L"SYSTEM\\CurrentControlSet\\Enum");
    const testing::RegistryLinkKey link(kMachine, kUsbStor, L"Software\\Victim");
    window_.Tick({4});
    Run();
    EXPECT_FALSE(testing::KeyOrLinkPresent(kMachine, kUsbStor));
    EXPECT_EQ(testing::ReadString(kMachine, L"Software\\Victim\\Inner", L"v"), L"kept");
}

TEST_F(RepairRunRegistryTest, ALinkLoopInTheUsbTreeNeitherHangsNorStopsTheLaterRepairs) {
    testing::WriteKey(kMachine, kUsb + L"\\Hub");
    // Hub\Back points back at the USB root, so a walk that followed links would never end.
    const testing::RegistryLinkKey loop(kMachine, kUsb + L"\\Hub\\Back", kUsb);
    // The yes answer goes to AskYesNo. Option 6 is the later repair, checked by DisableTaskMgr
    // being 0.
    window_.answerYes = true;
    window_.Tick({1, 6});
    Run();
    EXPECT_FALSE(testing::KeyOrLinkPresent(kMachine, kUsb));
    EXPECT_EQ(testing::ReadDword(kMachine, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                                 L"DisableTaskMgr"),
              0u);
    // The loop must not raise a single message box.
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(RepairRunRegistryTest, ALongDeleteLetsTheWindowProcessItsMessages) {
    // Four times the keep-alive batch, so a walk that keeps the window alive once per batch
    // processes events at least four times.
    constexpr int kDevices = 4 * registry::KeyTreeWalk::kKeysPerKeepAlive;
    for (int i = 0; i < kDevices; ++i) testing::WriteKey(kMachine, kUsbStor + L"\\D" + std::to_wstring(i));
    window_.Tick({4});
    Run();
    EXPECT_GE(window_.eventsProcessed, 4);
    // RawKeyExists looks for the key itself, confirming the whole tree went.
    EXPECT_FALSE(testing::RawKeyExists(kMachine, kUsbStor));
}

}  // namespace
}  // namespace tarvo::app
