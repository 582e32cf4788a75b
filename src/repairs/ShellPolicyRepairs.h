#pragma once
// The shell and policy repairs: undo registry restrictions on Explorer, Folder Options, the
// Registry Editor, the Task Manager, the command prompt, password and lock, the display pages,
// drive access, hidden files and the Recycle Bin. Each group is a table run by StepExecutor.
#include "repairs/RepairStep.h"

namespace tarvo::repairs {

// Every run: delete HKLM NoFolderOptions unless it is missing or an empty string.
const RepairGroup& FolderOptionsPolicyCleanup();
// Check12: drive and Folder Options policies, hidden-file settings of the Folder Options dialog.
const RepairGroup& FolderOptions();
// Every run: the Recycle Bin icon on the desktop (HKLM), two progress steps.
const RepairGroup& RecycleBinDesktopIcon();
// Check10.
const RepairGroup& RegistryEditor();
// Check6.
const RepairGroup& TaskManager();
// Check16.
const RepairGroup& PasswordAndLock();
// Check17: display pages and the logon shell (the one string write among the policy groups).
const RepairGroup& DisplayAndLogonShell();
// Check7.
const RepairGroup& CommandPrompt();
// Every run: show hidden and protected files.
const RepairGroup& HiddenFilesAndFolders();
// Check18, with its log line.
const RepairGroup& AllDrives();
// Every run: the Recycle Bin's name; leaves the value type at string.
const RepairGroup& RecycleBinName();

}  // namespace tarvo::repairs
