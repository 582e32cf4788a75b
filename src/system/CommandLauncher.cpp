#include "system/CommandLauncher.h"

namespace tarvo::system {

StartOutcome CommandLauncher::StartNow(const std::wstring& commandLine) {
    SetLastError(ERROR_SUCCESS);
    if (Start(commandLine)) return {true, ERROR_SUCCESS};
    return {false, GetLastError()};
}

std::future<StartOutcome> CommandLauncher::BeginStart(const std::wstring& commandLine) {
    std::promise<StartOutcome> outcome;
    try {
        outcome.set_value(StartNow(commandLine));
    } catch (...) {
        outcome.set_exception(std::current_exception());
    }
    return outcome.get_future();
}

}  // namespace tarvo::system
