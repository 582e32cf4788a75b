#pragma once
// The eighteen repair options, one row each: the check box's number and caption, the command line's
// name, and what sets an option apart for the window, the scan and the fix.
#include <algorithm>
#include <optional>
#include <string_view>

#include "repairs/RepairStep.h"
#include "repairs/ShellPolicyRepairs.h"

namespace tarvo::repairs {

inline constexpr int kOptionCount = 18;
// The option that writes the folder the user gives (the window's text box, --program-files).
inline constexpr int kProgramFilesOption = 15;

struct RepairOption {
    int number = 0;                // CheckN
    std::wstring_view name;        // as typed on the command line (compared without regard to case)
    const wchar_t* caption = L"";  // CheckN's caption
    bool tickedAtStart = false;    // the window opens with it ticked
    bool needsRestart = false;     // a reset that takes effect at the next start of Windows
    const RepairGroup& (*everyRunGroup)() = nullptr;  // the group of every run it names; its box is never read
};

// Option n is kRepairOptions[n - 1].
inline constexpr RepairOption kRepairOptions[] = {
    {.number = 1, .name = L"usb-devices", .caption = L"Reset All ( USB Device ) Drivers"},
    {.number = 2, .name = L"autorun", .caption = L"Perfectly Disable Autorun", .tickedAtStart = true},
    {.number = 3, .name = L"file-types", .caption = L"Fix ( .EXE  .reg  .txt )  Files Association"},
    {.number = 4, .name = L"usb-drives", .caption = L"Reset All ( USB Drive ) Drivers"},
    {.number = 5, .name = L"usb-storage", .caption = L"Enable USB Drives"},
    {.number = 6, .name = L"task-manager", .caption = L"Enable Task Manager"},
    {.number = 7, .name = L"command-prompt", .caption = L"Enable Command Prompt"},
    {.number = 8, .name = L"hidden-files", .caption = L"Fix Show Hidden Files and Folders",
     .everyRunGroup = &HiddenFilesAndFolders},
    {.number = 9, .name = L"tcpip", .caption = L"Reset and Reinstall TCP/IP ", .needsRestart = true},
    {.number = 10, .name = L"registry-editor", .caption = L"Enable Registry Editor"},
    {.number = 11, .name = L"winsock", .caption = L"Reset Winsock", .needsRestart = true},
    {.number = 12, .name = L"folder-options", .caption = L"Enable Folder Options"},
    {.number = 13, .name = L"safe-mode", .caption = L"Fix Safe Mod"},
    {.number = 14, .name = L"check-disk", .caption = L"Fix Check Disk Problem"},
    {.number = 15, .name = L"program-files", .caption = L"Change default Programes installation Folder"},
    {.number = 16, .name = L"lock-workstation", .caption = L"Enable ChangePassword and LockWorkStation"},
    {.number = 17, .name = L"display",
     .caption = L"Enable Display properties, CPL, Background properties, Screen saver and setting page"},
    {.number = 18, .name = L"drives", .caption = L"Enable And set Visible all Drives"},
};
static_assert(std::size(kRepairOptions) == kOptionCount);
static_assert(std::ranges::all_of(kRepairOptions,
                                  [](const RepairOption& o) { return &o == &kRepairOptions[o.number - 1]; }));

// The name and the caption of option `number` (1..18); "" otherwise.
constexpr std::wstring_view OptionName(int number) {
    return number >= 1 && number <= kOptionCount ? kRepairOptions[number - 1].name : L"";
}
constexpr std::wstring_view OptionCaption(int number) {
    return number >= 1 && number <= kOptionCount ? kRepairOptions[number - 1].caption : L"";
}
// The option a token names: "1".."18" or a name, case-insensitive. Nothing for anything else.
std::optional<int> OptionNumber(std::wstring_view token);

}  // namespace tarvo::repairs
