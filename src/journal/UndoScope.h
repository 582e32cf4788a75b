#pragma once
// What a repair run can change, as its repair tables name it: the only places undo may write to.
// The repairs build it from the same tables the executor runs; the journal checks every record of a
// manifest against it before anything is put back, so a manifest that someone else wrote can do no
// more than the run itself could have done.
#include <string>
#include <vector>

#include "registry/cRegistry.h"

namespace tarvo::journal {

struct RegistryTarget {
    registry::RegistryRoot root = registry::RegistryRoot::LocalMachine;
    std::wstring key;
    std::wstring value;  // value targets only
};

struct UndoScope {
    std::vector<RegistryTarget> values;  // values a run sets or deletes
    std::vector<RegistryTarget> keys;    // keys a run creates
    std::vector<RegistryTarget> trees;   // key trees a run deletes
    // Files a run deletes, below the Windows folder: fixed names ("\setupapi.log"), the oem* files
    // of its inf folder, and the empty .sys files of its system32\drivers folder.
    std::wstring windowsFolder;
    std::vector<std::wstring> files;
    bool oemInfFiles = false;
    bool emptyDrivers = false;
};

}  // namespace tarvo::journal
