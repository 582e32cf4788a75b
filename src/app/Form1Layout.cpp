#include "app/Form1Layout.h"

#include <algorithm>
#include <stdexcept>

namespace tarvo::app {

namespace {

using enum ControlKind;

constexpr int Check(int number) { return kCheckBaseId + number; }

// Sorted by tab index, so creating them in this order gives the window its tab order.
constexpr std::array kControls{
    ControlDesign{L"Command1", CommandButton, kCommand1Id, 3555, 870, 2445, 585, 0, L"FIX", &kCommandFont},
    ControlDesign{L"XP_ProgressBar1", ProgressBar, kProgressBar1Id, 165, 330, 9150, 375, 1, L"", &kProgressFont},
    ControlDesign{L"List1", ListBox, kList1Id, 120, 4770, 9255, 3150, 2, L"", &kList1Font},
    ControlDesign{L"Label4", Label, kLabel4Id, 7200, 780, 2070, 270, 3, L"Working...", &kLabel4Font},
    ControlDesign{L"Check6", CheckBox, Check(6), 3645, 1680, 2355, 345, 4, L"Enable Task Manager", &kFormFont},
    ControlDesign{L"Check7", CheckBox, Check(7), 6840, 1680, 2355, 345, 5, L"Enable Command Prompt", &kFormFont},
    ControlDesign{L"Check8", CheckBox, Check(8), 3645, 2064, 2835, 345, 6, L"Fix Show Hidden Files and Folders", &kFormFont},
    ControlDesign{L"Check9", CheckBox, Check(9), 3645, 2448, 2865, 345, 7, L"Reset and Reinstall TCP/IP ", &kFormFont},
    ControlDesign{L"Check10", CheckBox, Check(10), 6840, 2160, 2355, 345, 8, L"Enable Registry Editor", &kFormFont},
    ControlDesign{L"Check11", CheckBox, Check(11), 3645, 2832, 2355, 345, 9, L"Reset Winsock", &kFormFont},
    ControlDesign{L"Check12", CheckBox, Check(12), 6840, 2565, 2055, 345, 10, L"Enable Folder Options", &kFormFont},
    ControlDesign{L"Check13", CheckBox, Check(13), 6840, 3360, 2355, 345, 11, L"Fix Safe Mod", &kFormFont},
    ControlDesign{L"Check14", CheckBox, Check(14), 3645, 3216, 2055, 345, 12, L"Fix Check Disk Problem", &kFormFont},
    ControlDesign{L"Text1", TextBox, kText1Id, 210, 4200, 3825, 345, 13, L"", &kFormFont},
    ControlDesign{L"Check15", CheckBox, Check(15), 240, 3240, 3165, 345, 14, L"Change default Programes installation Folder", &kFormFont},
    ControlDesign{L"Check2", CheckBox, Check(2), 240, 2850, 2355, 345, 15, L"Perfectly Disable Autorun", &kFormFont},
    ControlDesign{L"Check4", CheckBox, Check(4), 240, 2070, 3075, 345, 16, L"Reset All ( USB Drive ) Drivers", &kFormFont},
    ControlDesign{L"Check3", CheckBox, Check(3), 6840, 2955, 2400, 345, 17, L"Fix ( .EXE  .reg  .txt )  Files Association", &kFormFont},
    ControlDesign{L"Check5", CheckBox, Check(5), 240, 2460, 2355, 345, 18, L"Enable USB Drives", &kFormFont},
    ControlDesign{L"Check1", CheckBox, Check(1), 240, 1680, 2625, 345, 19, L"Reset All ( USB Device ) Drivers", &kFormFont},
    ControlDesign{L"Check16", CheckBox, Check(16), 3645, 3600, 2385, 405, 20, L"Enable ChangePassword and LockWorkStation", &kFormFont},
    ControlDesign{L"Check17", CheckBox, Check(17), 6840, 3585, 2535, 855, 21,
                L"Enable Display properties, CPL, Background properties, Screen saver and setting page", &kFormFont},
    ControlDesign{L"Check18", CheckBox, Check(18), 240, 3630, 3165, 345, 22, L"Enable And set Visible all Drives", &kFormFont},
    ControlDesign{L"Text2", TextBox, kText2Id, 180, 8040, 3375, 390, 23, kContactLine, &kText2Font},
};

}  // namespace

std::span<const ControlDesign> Form1Controls() { return kControls; }

const ControlDesign& ControlById(int id) {
    const auto found = std::find_if(kControls.begin(), kControls.end(), [id](const ControlDesign& c) { return c.id == id; });
    if (found == kControls.end()) throw std::out_of_range("no control with that identifier");
    return *found;
}

const ControlDesign& CheckDesign(int number) { return ControlById(Check(number)); }

}  // namespace tarvo::app
