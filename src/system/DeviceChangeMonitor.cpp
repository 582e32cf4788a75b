#include "system/DeviceChangeMonitor.h"

#include "host/AppIdentity.h"
#include "system/DeviceChangeDecoder.h"

namespace tarvo::system {

bool RegisterForDeviceChanges(HWND window, host::UniqueDeviceNotify& notification, host::MessageBoxes& boxes) {
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};  // every interface class: the class identifier stays zero
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    notification.Reset(
        RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES));
    if (notification) return true;
    const DWORD error = GetLastError();
    boxes.Show(window, L"RegisterDeviceNotification failed: " + std::to_wstring(error), host::ApplicationTitle(), MB_OK);
    return false;
}

void DeviceChangeMonitor::Start(HWND window, host::MessageBoxes& boxes, LineSink sink) {
    Stop();
    RegisterForDeviceChanges(window, notification_, boxes);
    subclass_.Install(window, [sink = std::move(sink)](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_DEVICECHANGE) {
            for (const std::wstring& line : DeviceChangeLines(wParam, lParam)) sink(line);
        }
        return host::WindowSubclass::CallPrevious(hwnd, message, wParam, lParam);
    });
}

void DeviceChangeMonitor::Stop() noexcept {
    notification_.Reset();
    subclass_.Remove();
}

}  // namespace tarvo::system
