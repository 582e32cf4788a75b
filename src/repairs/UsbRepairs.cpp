#include "repairs/UsbRepairs.h"

#include "repairs/RepairKeys.h"

namespace tarvo::repairs {

namespace {

// Check4 and Check5 announce themselves before their changes: a failure is told at the group's end.
constexpr wchar_t kStorageLine[] = L"Clearing USB Storage Device Driver's Information..";
constexpr wchar_t kEnableLine[] = L"USB Storage Device Driver enabled";

constexpr RepairStep kUsbDriveReset[] = {
    LogLine(kStorageLine),
    DeleteKeyTree(kHklm, kUsbStorageRecords),
    DeleteKeyTree(kHklm, L"SYSTEM\\MountedDevices"),
    DeleteKeyTree(kHklm, L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E967-E325-11CE-BFC1-08002BE10318}"),  // disk drives
    Only(StepKind::DeleteOemInfFiles),
    DeleteWindowsFile(L"\\setupapi.log"),
    DeleteWindowsFile(L"\\inf\\INFCACHE.1"),
};

constexpr RepairStep kUsbDeviceReset[] = {
    AskToContinue(kUsbDeviceQuestion, kUsbQuestionTitle),
    DeleteKeyTree(kHklm, kUsbDeviceRecords),
    Only(StepKind::Pause),
    SuccessLine(L"Clearing USB Device Driver's Information .."),
};

// Selective suspend off is a setting the group adds: no broken state for the scan.
constexpr RepairStep kUsbStorageEnable[] = {
    LogLine(kEnableLine),
    CreateKey(kHklm, L"System\\CurrentControlSet\\Services\\USB"),
    NoFault(SetNumber(kHklm, L"System\\CurrentControlSet\\Services\\USB", L"DisableSelectiveSuspend", 1)),
    CreateKey(kHklm, L"System\\CurrentControlSet\\Services\\USBSTOR"),
    NoFault(SetNumber(kHklm, L"System\\CurrentControlSet\\Services\\USBSTOR", L"DisableSelectiveSuspend", 1)),
    SetNumber(kHklm, kUsbStorageService, L"Start", 3),  // start on demand
};

}  // namespace

const RepairGroup& UsbDriveReset() {
    static constexpr RepairGroup group{kStorageLine, kUsbDriveReset};
    return group;
}

const RepairGroup& UsbDeviceReset() {
    static constexpr RepairGroup group{L"Reset USB devices", kUsbDeviceReset};
    return group;
}

const RepairGroup& UsbStorageEnable() {
    static constexpr RepairGroup group{kEnableLine, kUsbStorageEnable};
    return group;
}

}  // namespace tarvo::repairs
