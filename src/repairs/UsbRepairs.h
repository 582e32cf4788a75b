#pragma once
// The USB repairs: forget the machine's USB storage devices (Check4) or all its USB devices (Check1,
// after a question), and re-enable the USB storage driver (Check5). The first two are tables of USB
// actions run by RunUsbActions; the third is a registry table for RunActions.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "registry/cRegistry.h"
#include "repairs/RegistryAction.h"

namespace tarvo::repairs {

enum class UsbOperation {
    LogLine,            // appends `text` to the log
    DeleteKey,          // deletes HKLM\`text` with its subtree, after granting Everyone full access
    DeleteOemInfFiles,  // the OEM driver information files of the Windows folder's inf folder
    DeleteWindowsFile,  // deletes the Windows folder + `text`
    AskToContinue,      // the question `text`; anything but Yes ends the table here
    Pause,              // the window's pause of 50 ms
};

struct UsbAction {
    UsbOperation operation = UsbOperation::LogLine;
    std::wstring_view text;
};

// What the USB actions need from the run besides the registry object.
struct UsbActionHost {
    std::function<void(const std::wstring& line)> addLogLine;
    std::function<void(std::int32_t milliseconds)> pause;
    std::function<std::wstring()> windowsFolder;  // without a trailing backslash
    // A Yes/No box modal to the window, Yes the default, critical-stop icon; true only for Yes.
    std::function<bool(const std::wstring& text, const std::wstring& title)> askYesNo;
};

inline constexpr wchar_t kUsbQuestionTitle[] = L"Tarvo USB Fixer";
inline constexpr wchar_t kUsbDeviceQuestion[] =
    L"Are You Sure About Clear All Of Your USB Device Driver's Information \r\n"
    L"Include USB Keyboard , USB Modems or Printers ?";

// Check4: its log line, the storage device, drive-letter and disk-drive class keys, the OEM driver
// information files, the setup log and the INF cache.
std::span<const UsbAction> UsbDriveReset();
// Check1: the question, then on Yes the USB device records, a pause and the log line.
std::span<const UsbAction> UsbDeviceReset();
// Check5: its log line first, then selective suspend off and the storage driver on demand.
std::span<const RegistryAction> UsbStorageEnable();

// Runs the actions in order; each one that fails is skipped and the next one runs. Without a
// registry object (null) the key deletions fail and are skipped like any other failure.
void RunUsbActions(std::span<const UsbAction> actions, registry::cRegistry* registry,
                   const UsbActionHost& host) noexcept;

}  // namespace tarvo::repairs
