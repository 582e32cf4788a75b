#pragma once
// Registry paths that the shell and policy repairs write.
namespace tarvo::testing {

inline constexpr wchar_t kPoliciesExplorer[] = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\Explorer)";
inline constexpr wchar_t kPoliciesSystem[] = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System)";
inline constexpr wchar_t kExplorerFolder[] = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Advanced\Folder)";
inline constexpr wchar_t kPoliciesFolder[] = LR"(Software\Microsoft\Windows\CurrentVersion\Policies\System\Advanced\Folder)";
inline constexpr wchar_t kRecycleBinNameKey[] =
    LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Desktop\NameSpace\{645FF040-5081-101B-9F08-00AA002F954E})";
inline constexpr wchar_t kWinlogon[] = LR"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon)";
inline constexpr wchar_t kUserExplorerAdvanced[] = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Advanced)";

}  // namespace tarvo::testing
