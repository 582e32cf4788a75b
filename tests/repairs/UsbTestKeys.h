#pragma once
// The keys the USB repair tests seed and check, below the sandboxed HKLM.
#include <windows.h>

namespace tarvo::testing::usb {

inline const HKEY kMachine = HKEY_LOCAL_MACHINE;
inline constexpr wchar_t kUsbStor[] = L"SYSTEM\\CurrentControlSet\\Enum\\USBSTOR";
inline constexpr wchar_t kUsb[] = L"SYSTEM\\CurrentControlSet\\Enum\\USB";
inline constexpr wchar_t kMounted[] = L"SYSTEM\\MountedDevices";
inline constexpr wchar_t kDiskClass[] =
    L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E967-E325-11CE-BFC1-08002BE10318}";
inline constexpr wchar_t kServicesUsb[] = L"System\\CurrentControlSet\\Services\\USB";
inline constexpr wchar_t kServicesUsbStor[] = L"System\\CurrentControlSet\\Services\\USBSTOR";

}  // namespace tarvo::testing::usb
