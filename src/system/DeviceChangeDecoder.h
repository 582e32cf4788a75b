#pragma once
// Turns one WM_DEVICECHANGE message into the lines the main window logs. The broadcast record an
// arrival's lParam points to comes from outside the program: it is read only as far as its own size
// field says, and a size no broadcast record can have is logged instead of trusted.
#include <windows.h>
#include <dbt.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace tarvo::system {

// The largest record decoded: a device-interface record whose name field holds 1024 characters.
inline constexpr std::size_t kLargestBroadcastRecord =
    offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + 1024 * sizeof(wchar_t);

// The lines for event code `event`, with `record` the bytes copied from the message's lParam (empty
// when there is none). Only an arrival decodes its record:
// - a size field below the header's 12 bytes, above kLargestBroadcastRecord or beyond the bytes given
//   logs "Device record malformed: size = <n>" in place of the device-type line;
// - a device-interface name without a terminating NUL inside the record logs an empty name.
std::vector<std::wstring> DeviceChangeLines(WPARAM event, std::span<const std::byte> record);

// Copies the record that lParam points to: its 4-byte size field, then the whole record when that
// size is one a record can have; otherwise the size field alone. Nothing for a null lParam.
std::vector<std::byte> CopyBroadcastRecord(LPARAM lParam);

// The lines for a message as the window receives it: lParam is read for an arrival only.
std::vector<std::wstring> DeviceChangeLines(WPARAM wParam, LPARAM lParam);

}  // namespace tarvo::system
