#include "cli/CommandLineRunHost.h"

#include <algorithm>

namespace tarvo::cli {

bool CommandLineRunHost::Asked(int option) const {
    return std::find(arguments_.options.begin(), arguments_.options.end(), option) != arguments_.options.end();
}

std::wstring CommandLineRunHost::SkipReason(int option) const {
    if (option == 1 && !arguments_.usbDevicesYes) return L"--usb-devices-yes was not given";
    if (option == 15 && !arguments_.programFiles) return L"--program-files was not given";
    return {};
}

void CommandLineRunHost::AddLogLine(const std::wstring& text) {
    lines_.push_back(text);
    if (onLogLine_) onLogLine_(text);
}

}  // namespace tarvo::cli
