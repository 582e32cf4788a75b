#include "app/RepairRunPlatform.h"

#include "journal/JournalFolder.h"
#include "system/Elevation.h"
#include "system/ProcessLauncher.h"
#include "system/WindowsFiles.h"

namespace tarvo::app {

const RepairRunPlatform& SystemRunPlatform() {
    static system::ProcessLauncher launcher;  // stateless
    static const RepairRunPlatform platform{&system::GetWindowsFolder, &launcher, &system::IsProcessElevated,
                                            journal::DefaultJournalRoot()};
    return platform;
}

}  // namespace tarvo::app
