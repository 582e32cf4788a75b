#include "app/RepairRunPlatform.h"

#include "system/Elevation.h"
#include "system/ProcessLauncher.h"
#include "system/WindowsFiles.h"

namespace tarvo::app {

const RepairRunPlatform& SystemRunPlatform() {
    static system::ProcessLauncher launcher;  // stateless
    static const RepairRunPlatform platform{&system::GetWindowsFolder, &launcher, &system::IsProcessElevated};
    return platform;
}

}  // namespace tarvo::app
