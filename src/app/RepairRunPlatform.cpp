#include "app/RepairRunPlatform.h"

#include "journal/JournalFolder.h"
#include "system/Elevation.h"
#include "system/ProcessLauncher.h"
#include "system/WindowsFiles.h"

namespace tarvo::app {

namespace {

std::wstring SystemJournalRoot() {
    static const std::wstring root = journal::DefaultJournalRoot();
    return root;
}

}  // namespace

const RepairRunPlatform& SystemRunPlatform() {
    static system::ProcessLauncher launcher;  // stateless
    static const RepairRunPlatform platform{&system::GetWindowsFolder, &launcher, &system::IsProcessElevated,
                                            &SystemJournalRoot};
    return platform;
}

}  // namespace tarvo::app
