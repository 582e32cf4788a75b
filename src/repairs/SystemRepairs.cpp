#include "repairs/SystemRepairs.h"

namespace tarvo::repairs {

namespace {

constexpr std::wstring_view kCurrentVersion = LR"(Software\Microsoft\Windows\CurrentVersion)";
constexpr std::wstring_view kAutorunMapping =
    LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\IniFileMapping\Autorun.inf)";
constexpr std::wstring_view kPoliciesExplorer = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\Explorer)";

constexpr std::int32_t kAllDriveTypes = 255;

constexpr RegistryAction kAutorunDisable[] = {
    CreateKey(kHklm, kAutorunMapping),
    SetString(kHklm, kAutorunMapping, L"", L"@SYS:DoesNotExist"),  // the key's default value
    SetNumber(kHklm, kPoliciesExplorer, L"NoDriveTypeAutoRun", kAllDriveTypes),
    LogLine(L"Autorun Completly Disabled"),
};

}  // namespace

bool IsProgramFilesFolderText(std::wstring_view text) {
    return text.find(L":\\") != std::wstring_view::npos;
}

RegistryAction ProgramFilesFolderAction(std::wstring_view folder) {
    return SetString(kHklm, kCurrentVersion, L"ProgramFilesDir", folder);
}

std::span<const RegistryAction> AutorunDisable() { return kAutorunDisable; }

}  // namespace tarvo::repairs
