#pragma once
// The shell and policy repairs: undo registry restrictions on Explorer, Folder Options, the
// Registry Editor, the Task Manager, the command prompt, password and lock, the display pages,
// drive access, hidden files and the Recycle Bin. Each group is a table run by RunActions.
#include <span>

#include "repairs/RegistryAction.h"

namespace tarvo::repairs {

// Every run: delete HKLM NoFolderOptions unless it is missing or an empty string.
std::span<const RegistryAction> FolderOptionsPolicyCleanup();
// Check12: drive and Folder Options policies, hidden-file settings of the Folder Options dialog.
std::span<const RegistryAction> FolderOptions();
// Every run: the Recycle Bin icon on the desktop (HKLM), two progress steps.
std::span<const RegistryAction> RecycleBinDesktopIcon();
// Check10.
std::span<const RegistryAction> RegistryEditor();
// Check6.
std::span<const RegistryAction> TaskManager();
// Check16.
std::span<const RegistryAction> PasswordAndLock();
// Check17: display pages and the logon shell (the one string write among the policy groups).
std::span<const RegistryAction> DisplayAndLogonShell();
// Check7.
std::span<const RegistryAction> CommandPrompt();
// Every run: show hidden and protected files.
std::span<const RegistryAction> HiddenFilesAndFolders();
// Check18, with its log line.
std::span<const RegistryAction> AllDrives();
// Every run: the Recycle Bin's name; leaves the value type at string.
std::span<const RegistryAction> RecycleBinName();

}  // namespace tarvo::repairs
