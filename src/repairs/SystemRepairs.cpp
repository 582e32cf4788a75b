#include "repairs/SystemRepairs.h"

#include "repairs/RepairKeys.h"

namespace tarvo::repairs {

namespace {

constexpr std::int32_t kAllDriveTypes = 255;

constexpr RepairStep kZeroLengthDriverSweep[] = {
    Only(StepKind::DeleteEmptyDrivers),
    SuccessLine(L"Fixing Safe Mode..."),
};

constexpr RepairStep kProgramFilesFolder[] = {Only(StepKind::SetProgramFilesFolder)};

constexpr RepairStep kAutorunDisable[] = {
    CreateKey(kHklm, kAutorunMapping),
    SetString(kHklm, kAutorunMapping, L"", L"@SYS:DoesNotExist"),  // the key's default value
    SetNumber(kHklm, kPoliciesExplorer, L"NoDriveTypeAutoRun", kAllDriveTypes),
    SuccessLine(L"Autorun Completly Disabled"),
};

constexpr RepairStep kTcpIpReset[] = {StartCommand(L"netsh.exe", L"int ip reset")};
constexpr RepairStep kCheckDiskScheduleReset[] = {StartCommand(L"chkntfs.exe", L"/d")};
constexpr RepairStep kWinsockReset[] = {StartCommand(L"netsh.exe", L"winsock reset")};
constexpr RepairStep kFileAssociations[] = {
    Associate(L".exe", L"exeFile"),
    Associate(L".reg", L"regFile"),
    Associate(L".txt", L"txtFile"),
    SuccessLine(L"File's Association Fixed."),
};

}  // namespace

bool IsProgramFilesFolderText(std::wstring_view text) { return text.find(L":\\") != std::wstring_view::npos; }

RepairStep ProgramFilesFolderStep(std::wstring_view folder) {
    return SetString(kHklm, kCurrentVersion, L"ProgramFilesDir", folder);
}

const RepairGroup& ZeroLengthDriverSweep() {
    static constexpr RepairGroup group{L"Fix Safe Mode", kZeroLengthDriverSweep};
    return group;
}
const RepairGroup& ProgramFilesFolder() {
    static constexpr RepairGroup group{L"Program files folder", kProgramFilesFolder};
    return group;
}
const RepairGroup& AutorunDisable() {
    static constexpr RepairGroup group{L"Disable Autorun", kAutorunDisable};
    return group;
}
const RepairGroup& TcpIpReset() {
    static constexpr RepairGroup group{L"Reset TCP/IP", kTcpIpReset};
    return group;
}
const RepairGroup& CheckDiskScheduleReset() {
    static constexpr RepairGroup group{L"Reset the check-disk schedule", kCheckDiskScheduleReset};
    return group;
}
const RepairGroup& WinsockReset() {
    static constexpr RepairGroup group{L"Reset Winsock", kWinsockReset};
    return group;
}
const RepairGroup& FileAssociations() {
    static constexpr RepairGroup group{L"File associations", kFileAssociations};
    return group;
}

}  // namespace tarvo::repairs
