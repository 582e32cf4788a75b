#pragma once
// Key paths that more than one table names (the repair groups, the scan's checks and plans), each in
// one place. Letter for letter as the groups were written: the registry ignores case, the log does not.
#include <string_view>

namespace tarvo::repairs {

inline constexpr std::wstring_view kCurrentVersion = LR"(Software\Microsoft\Windows\CurrentVersion)";
inline constexpr std::wstring_view kPoliciesExplorer = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\Explorer)";
inline constexpr std::wstring_view kPoliciesSystem = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System)";
inline constexpr std::wstring_view kPoliciesSystemAdvanced =
    LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System\Advanced)";
inline constexpr std::wstring_view kUserExplorerAdvanced = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Advanced)";

// The Folder Options dialog's hidden-file settings and their policy twins.
inline constexpr std::wstring_view kNoHidden =
    LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Advanced\Folder\Hidden\NOHIDDEN)";
inline constexpr std::wstring_view kShowAll =
    LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Advanced\Folder\Hidden\SHOWALL)";
inline constexpr std::wstring_view kSuperHidden =
    LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Advanced\Folder\SuperHidden)";
inline constexpr std::wstring_view kNoHiddenPolicy =
    LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System\Advanced\Folder\Hidden\NOHIDDEN)";
inline constexpr std::wstring_view kShowAllPolicy =
    LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System\Advanced\Folder\Hidden\SHOWALL)";
inline constexpr std::wstring_view kSuperHiddenPolicy =
    LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System\Advanced\Folder\SuperHidden)";

inline constexpr std::wstring_view kAutorunMapping =
    LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\IniFileMapping\Autorun.inf)";
inline constexpr std::wstring_view kWinlogon = LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon)";
inline constexpr std::wstring_view kCommandProcessor = LR"(Software\Microsoft\Command Processor)";
inline constexpr std::wstring_view kMsmqParameters = LR"(SOFTWARE\Microsoft\MSMQ\Parameters)";
inline constexpr std::wstring_view kUsbStorageService = LR"(SYSTEM\CurrentControlSet\Services\USBSTOR)";
inline constexpr std::wstring_view kUsbDeviceRecords = LR"(SYSTEM\CurrentControlSet\Enum\USB)";
inline constexpr std::wstring_view kUsbStorageRecords = LR"(SYSTEM\CurrentControlSet\Enum\USBSTOR)";

}  // namespace tarvo::repairs
