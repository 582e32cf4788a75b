#pragma once
// The device-change monitor of the main window: registers the window for device-interface
// notifications of every class and logs each WM_DEVICECHANGE the window receives, as lines, before
// the window handles the message itself. The message and the window's answer are left unchanged, so
// a query to remove a device is answered as the window would answer without the monitor.
#include <windows.h>

#include <functional>
#include <string>

#include "host/MessageBoxes.h"
#include "host/UniqueHandle.h"
#include "host/WindowSubclass.h"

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

    // Registers `window` and watches its messages. A failed registration is reported and the window is
    // watched all the same: it still logs the device-change messages that reach it.
    void Start(HWND window, host::MessageBoxes& boxes, LineSink sink);
    // Unregisters, then stops watching. Safe to call more than once.
    void Stop() noexcept;
    // The window is registered for device-interface notifications.
    bool Registered() const noexcept { return static_cast<bool>(notification_); }

private:
    host::UniqueDeviceNotify notification_;
    host::WindowSubclass subclass_;
};

}  // namespace tarvo::system
