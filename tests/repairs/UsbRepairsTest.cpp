// The USB repair tables against the sandboxed registry and a temporary Windows folder, each group alone
// (their order in a run, the drive reset before the question, is the run's option order).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "registry/KeyTreeWalk.h"
#include "registry/RegistryKeyIo.h"
#include "repairs/UsbRepairs.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"

using namespace tarvo;
using namespace tarvo::testing;
using Strings = std::vector<std::wstring>;

namespace {

const HKEY kMachine = HKEY_LOCAL_MACHINE;
constexpr wchar_t kUsbStor[] = L"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR";
constexpr wchar_t kUsb[] = L"SYSTEM\\CurrentControlSet\\Enum\\USB";
constexpr wchar_t kMounted[] = L"SYSTEM\\MountedDevices";
constexpr wchar_t kDiskClass[] = L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E967-E325-11CE-BFC1-08002BE10318}";
constexpr wchar_t kOtherClass[] = L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E968-E325-11CE-BFC1-08002BE10318}";
constexpr wchar_t kServicesUsb[] = L"System\\CurrentControlSet\\Services\\USB";
constexpr wchar_t kServicesUsbStor[] = L"System\\CurrentControlSet\\Services\\USBSTOR";
constexpr wchar_t kStorageLine[] = L"Clearing USB Storage Device Driver's Information..";
constexpr wchar_t kDeviceLine[] = L"Clearing USB Device Driver's Information ..";
constexpr wchar_t kEnableLine[] = L"USB Storage Device Driver enabled";
const std::wstring kQuestion = L"ask Tarvo USB Fixer: Are You Sure About Clear All Of Your USB Device Driver's "
                               L"Information \r\nInclude USB Keyboard , USB Modems or Printers ?";

void SeedKey(HKEY root, const std::wstring& key) { WriteDword(root, key, L"seed", 1); }
bool KeyPresent(HKEY root, const std::wstring& key) { return RawKeyExists(root, key); }

// Records the host calls in one trace; the question's answer is scripted.
class UsbRepairs : public RegistrySandboxTest {
protected:
    void Run(const repairs::RepairGroup& group) { RunGroup(group, reg_, host_, windows_.Path()); }
    const Strings& Trace() const { return host_.trace; }

    RecordingMessageBoxes boxes_;
    registry::cRegistry reg_{boxes_};
    TempFolder windows_;
    RecordingRunHost host_;
};

TEST_F(UsbRepairs, DriveResetDeletesTheStorageRecordsAndDriverFiles) {
    SeedKey(kMachine, std::wstring(kUsbStor) + L"\\Disk&Ven_X\\0001");
    WriteDword(kMachine, kMounted, L"\\DosDevices\\E:", 1);
    SeedKey(kMachine, std::wstring(kDiskClass) + L"\\0000");
    SeedKey(kMachine, std::wstring(kUsb) + L"\\VID_1");
    SeedKey(kMachine, kOtherClass);
    windows_.MakeFolder(L"inf");
    const std::pair<const wchar_t*, bool> files[] = {  // and whether it stays
        {L"inf\\OEM5.INF", true},  // "\oem" is case-sensitive
        {L"inf\\oem5.PNF", false}, {L"inf\\oem6.inf", false}, {L"inf\\machine.inf", true}, {L"inf\\INFCACHE.1", false}, {L"setupapi.log", false}};
    for (const auto& [file, stays] : files) windows_.MakeFile(file, 4);

    Run(repairs::UsbDriveReset());

    EXPECT_EQ(Trace(), (Strings{std::wstring(L"log ") + kStorageLine}));
    EXPECT_FALSE(KeyPresent(kMachine, kMounted));
    EXPECT_FALSE(KeyPresent(kMachine, kDiskClass));
    EXPECT_TRUE(KeyPresent(kMachine, std::wstring(kUsb) + L"\\VID_1"));
    EXPECT_TRUE(KeyPresent(kMachine, kOtherClass));
    EXPECT_FALSE(KeyPresent(kMachine, kUsbStor));
    EXPECT_TRUE(boxes_.Boxes().empty());
    for (const auto& [file, stays] : files) EXPECT_EQ(windows_.Exists(file), stays) << file;
}

// A key that stays is named in the failure line by its own path, not by the tree it stayed in.
TEST_F(UsbRepairs, AKeyTheDeleteCannotRemoveIsNamedByItsFullPath) {
    std::wstring path = LR"(SYSTEM\CurrentControlSet\Enum\USBSTOR)";
    registry::UniqueRegKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr), 0);
    std::wstring deepest;
    for (int level = 1; level <= registry::kMaxKeyDepth + 1; ++level) {  // one level beyond what a walk enters
        registry::UniqueRegKey child;
        if (RegCreateKeyExW(key.Get(), L"K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, child.Put(), nullptr) != 0) {
            GTEST_SKIP() << "this registry does not nest keys deeper than " << level;
        }
        path += L"\\K";
        if (level == registry::kMaxKeyDepth) deepest = path;
        key = std::move(child);
    }
    key.Reset();
    Run(repairs::UsbDriveReset());
    EXPECT_TRUE(std::any_of(Trace().begin(), Trace().end(), [&](const std::wstring& line) {
        return line.ends_with(L": HKLM\\" + deepest + L")");
    })) << "the deepest key the walk reached is the first that stays";
}

TEST_F(UsbRepairs, AnOemFileThatCannotBeDeletedEndsTheOemSweepAndTheGroupSaysSo) {
    windows_.MakeFolder(L"inf");
    windows_.MakeFile(L"inf\\oem1.inf", 1);
    windows_.MakeFile(L"inf\\oem2.inf", 1, FILE_ATTRIBUTE_READONLY);
    windows_.MakeFile(L"inf\\oem3.inf", 1);
    windows_.MakeFile(L"setupapi.log", 1);
    Run(repairs::UsbDriveReset());
    EXPECT_TRUE(windows_.Exists(L"inf\\oem2.inf"));
    EXPECT_FALSE(windows_.Exists(L"setupapi.log"));  // the group goes on after the sweep
    ASSERT_EQ(Trace().size(), 2u);
    EXPECT_TRUE(Trace()[1].starts_with(L"log Clearing USB Storage Device Driver's Information.. failed: 1 of "));
    EXPECT_TRUE(Trace()[1].ends_with(L"(access denied: " + windows_.Path() + L"\\inf\\oem2.inf)"));
}

TEST_F(UsbRepairs, DriveResetTouchesNoFileWhenTheWindowsFolderIsNotAFullPath) {
    // "win" would name a folder of the current folder, as an unknown (empty) Windows folder would name
    // the current drive's root: no file there is deleted.
    windows_.MakeFolder(L"win\\inf");
    const wchar_t* const files[] = {L"win\\inf\\oem1.inf", L"win\\inf\\INFCACHE.1", L"win\\setupapi.log"};
    for (const wchar_t* file : files) windows_.MakeFile(file, 1);
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(windows_.Path().c_str()));
    RunGroup(repairs::UsbDriveReset(), reg_, host_, L"win");
    SetCurrentDirectoryW(previous);
    for (const wchar_t* file : files) EXPECT_TRUE(windows_.Exists(file)) << file;
    EXPECT_EQ(Trace(), (Strings{std::wstring(L"log ") + kStorageLine}));
}

TEST_F(UsbRepairs, DeviceResetAsksFirstAndOnlyAYesDeletesTheDeviceRecords) {
    const std::wstring instance = std::wstring(kUsb) + L"\\VID_1\\Instance";
    SeedKey(kMachine, instance);
    SeedKey(kMachine, kUsbStor);
    Run(repairs::UsbDeviceReset());
    EXPECT_EQ(Trace(), Strings{kQuestion});
    EXPECT_TRUE(KeyPresent(kMachine, instance));

    // A question that cannot be shown counts as No too.
    struct FailingHost : RecordingRunHost {
        bool AskYesNo(const std::wstring&, const std::wstring&) override { throw std::runtime_error("no window"); }
    } failing;
    RunGroup(repairs::UsbDeviceReset(), reg_, failing, windows_.Path());
    EXPECT_TRUE(failing.trace.empty());
    EXPECT_TRUE(KeyPresent(kMachine, instance));

    host_.answer = true;
    host_.trace.clear();
    Run(repairs::UsbDeviceReset());
    EXPECT_EQ(Trace(), (Strings{kQuestion, L"pause 50", std::wstring(L"log ") + kDeviceLine}));
    EXPECT_FALSE(KeyPresent(kMachine, kUsb));
    EXPECT_TRUE(KeyPresent(kMachine, kUsbStor));
}

TEST_F(UsbRepairs, StorageEnableWritesNumbersEvenWhereNothingExisted) {
    WriteString(kMachine, kServicesUsbStor, L"Start", L"4");  // a wrong type is replaced
    reg_.ValueType(REG_SZ);
    Run(repairs::UsbStorageEnable());
    EXPECT_EQ(Trace(), Strings{std::wstring(L"log ") + kEnableLine});
    // ReadDword reads REG_DWORD values only.
    for (const wchar_t* key : {kServicesUsb, kServicesUsbStor}) EXPECT_EQ(ReadDword(kMachine, key, L"DisableSelectiveSuspend"), 1u) << key;
    EXPECT_EQ(ReadDword(kMachine, kServicesUsbStor, L"Start"), 3u);
}

}  // namespace
