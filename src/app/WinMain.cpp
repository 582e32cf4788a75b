// Entry point of Tarvo USB Repair.exe: start-up, then the window's message loop until it closes.
#include <windows.h>

#include "app/mainmdl.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    return tarvo::app::RunProgram(instance, showCommand);
}
