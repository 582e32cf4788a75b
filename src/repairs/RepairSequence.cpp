#include "repairs/RepairSequence.h"

#include "repairs/ShellPolicyRepairs.h"
#include "repairs/SystemRepairs.h"
#include "repairs/UsbRepairs.h"

namespace tarvo::repairs {

namespace {

// FIX disabled, a pause, the bar at 0, and the machine root for the groups that follow.
constexpr RepairStep kBeginChanges[] = {
    Only(StepKind::BeginChanges),
    Only(StepKind::Pause),
    Only(StepKind::ResetProgress),
    SelectRoot(kHklm),
};
// Every later number write relies on the object's value type.
constexpr RepairStep kNumberValueType[] = {SelectValueType(REG_DWORD)};
constexpr RepairStep kFirstProgressStep[] = {Only(StepKind::ProgressStep)};

const RepairGroup& BeginChanges() {
    static constexpr RepairGroup group{L"Start of the changes", kBeginChanges};
    return group;
}
const RepairGroup& NumberValueType() {
    static constexpr RepairGroup group{L"Number value type", kNumberValueType};
    return group;
}
const RepairGroup& FirstProgressStep() {
    static constexpr RepairGroup group{L"Progress", kFirstProgressStep};
    return group;
}

constexpr RunEntry kRepairSequence[] = {
    {13, &ZeroLengthDriverSweep},
    {kAlways, &BeginChanges},
    {15, &ProgramFilesFolder},
    {4, &UsbDriveReset},
    {kAlways, &FolderOptionsPolicyCleanup},
    {1, &UsbDeviceReset},
    {kAlways, &NumberValueType},
    {5, &UsbStorageEnable},
    {kAlways, &FirstProgressStep},
    {12, &FolderOptions},
    {kAlways, &RecycleBinDesktopIcon},
    {10, &RegistryEditor},
    {6, &TaskManager},
    {16, &PasswordAndLock},
    {17, &DisplayAndLogonShell},
    {7, &CommandPrompt},
    {kAlways, &HiddenFilesAndFolders},  // Check8 names this group but is never read
    {2, &AutorunDisable},
    {18, &AllDrives},
    {kAlways, &RecycleBinName},
    {9, &TcpIpReset},
    {14, &CheckDiskScheduleReset},
    {11, &WinsockReset},
    {3, &FileAssociations},
};

}  // namespace

std::span<const RunEntry> RepairSequence() { return kRepairSequence; }

}  // namespace tarvo::repairs
