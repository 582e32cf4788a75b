#include "app/RepairRunPlatform.h"

#include "app/Form1Files.h"
#include "system/ProcessLauncher.h"

namespace tarvo::app {

const RepairRunPlatform& SystemRunPlatform() {
    static system::ProcessLauncher launcher;  // stateless
    static const RepairRunPlatform platform{&GetWindowsFolder, &launcher};
    return platform;
}

}  // namespace tarvo::app
