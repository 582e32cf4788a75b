#pragma once
// Makes the desktop and open folder windows take up changed settings after a repair run: a
// settings-change broadcast, then a refresh keystroke (F5) posted to every folder and desktop window.
#include <windows.h>

#include <string>

namespace tarvo::system {

// Broadcasts WM_WININICHANGE (SPI_SETNONCLIENTMETRICS) without waiting for hung windows, then
// visits every top-level window with EnumShellWindowsProc. Results are not looked at.
void RefreshShell();

// The window's class name, or an empty string when it cannot be read.
std::wstring GetWindowClassName(HWND window);

// EnumWindows callback: a window whose lower-cased class name contains "cabinetwclass" or
// "progman" gets WM_ACTIVATE (WA_ACTIVE), WM_SYSKEYDOWN F5 and WM_SYSKEYUP F5, posted. Always TRUE.
BOOL CALLBACK EnumShellWindowsProc(HWND window, LPARAM lParam);

}  // namespace tarvo::system
