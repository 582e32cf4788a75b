#include "app/RepairRunPlatform.h"

#include "app/Form1Files.h"
#include "system/ProcessLauncher.h"
#include "system/QueuedLauncher.h"

namespace tarvo::app {

const RepairRunPlatform& SystemRunPlatform() {
    // Processes are created on the launcher's own thread, in order, so the window does not wait for
    // them; commands still queued when the program ends are started before it exits.
    static system::ProcessLauncher processes;  // stateless
    static system::QueuedLauncher launcher(processes);
    static const RepairRunPlatform platform{&GetWindowsFolder, &launcher};
    return platform;
}

}  // namespace tarvo::app
