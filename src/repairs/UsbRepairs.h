#pragma once
// The USB repairs: forget the machine's USB storage devices (Check4) or all its USB devices (Check1,
// after a question), and re-enable the USB storage driver (Check5).
#include "repairs/RepairStep.h"

namespace tarvo::repairs {

inline constexpr wchar_t kUsbQuestionTitle[] = L"Tarvo USB Fixer";
inline constexpr wchar_t kUsbDeviceQuestion[] =
    L"Are You Sure About Clear All Of Your USB Device Driver's Information \r\n"
    L"Include USB Keyboard , USB Modems or Printers ?";

// Check4: its line, the storage device, drive-letter and disk-drive class keys, the OEM driver
// information files, the setup log and the INF cache.
const RepairGroup& UsbDriveReset();
// Check1: the question, then on Yes the USB device records, a pause and the line.
const RepairGroup& UsbDeviceReset();
// Check5: its line first, then selective suspend off and the storage driver on demand.
const RepairGroup& UsbStorageEnable();

}  // namespace tarvo::repairs
