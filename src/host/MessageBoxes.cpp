#include "host/MessageBoxes.h"

namespace tarvo::host {

MessageBoxes& SystemMessageBoxes() {
    static Win32MessageBoxes boxes;
    return boxes;
}

}  // namespace tarvo::host
