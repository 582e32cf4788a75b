#pragma once
// The device-change monitor of the main window: registers the window for device-interface
// notifications of every class; the window's procedure hands it each WM_DEVICECHANGE, which it logs
// as lines before the window handles the message itself. The message and the window's answer are
// left unchanged, so a query to remove a device is answered as the window would answer without the
// monitor. (The window calls it from its own procedure: a subclass would slow every message.)
#include <windows.h>

#include <functional>
#include <string>

#include "host/MessageBoxes.h"
#include "host/UniqueHandle.h"

namespace tarvo::system {

// Asks the platform to send `window` device-interface notifications for every interface class and
// puts the registration into `notification`. On failure shows "RegisterDeviceNotification failed: "
// with the platform's error number (OK, the application's title) and returns false.
bool RegisterForDeviceChanges(HWND window, host::UniqueDeviceNotify& notification, host::MessageBoxes& boxes);

class DeviceChangeMonitor {
public:
    using LineSink = std::function<void(const std::wstring& line)>;

    DeviceChangeMonitor() = default;
    DeviceChangeMonitor(const DeviceChangeMonitor&) = delete;
    DeviceChangeMonitor& operator=(const DeviceChangeMonitor&) = delete;
    ~DeviceChangeMonitor() { Stop(); }

    // Registers `window` and starts logging into `sink`. A failed registration is reported and the
    // monitor logs all the same: the device-change messages that reach the window still have lines.
    void Start(HWND window, host::MessageBoxes& boxes, LineSink sink);
    // Unregisters and stops logging. Safe to call more than once.
    void Stop() noexcept;

    // A WM_DEVICECHANGE the window received (wParam, lParam): its lines go to the sink while started.
    void Log(WPARAM wParam, LPARAM lParam) const;

    bool Registered() const noexcept { return static_cast<bool>(notification_); }

private:
    host::UniqueDeviceNotify notification_;
    LineSink sink_;
};

}  // namespace tarvo::system
