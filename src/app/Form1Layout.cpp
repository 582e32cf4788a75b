#include "app/Form1Layout.h"

#include <algorithm>
#include <stdexcept>

#include "repairs/RepairOptions.h"

namespace tarvo::app {

namespace {

using enum ControlKind;

constexpr int Check(int number) { return kCheckBaseId + number; }

// CheckN, captioned as option N.
constexpr ControlDesign CheckRow(const wchar_t* name, int number, int left, int top, int width, int height, int tabIndex) {
    return {name, CheckBox, Check(number), left, top, width, height, tabIndex, repairs::kRepairOptions[number - 1].caption,
            &kFormFont};
}

// Sorted by tab index, so creating them in this order gives the window its tab order.
constexpr std::array kControls{
    ControlDesign{L"Command1", CommandButton, kCommand1Id, 3555, 870, 2445, 585, 0, L"FIX", &kCommandFont},
    ControlDesign{L"XP_ProgressBar1", ProgressBar, kProgressBar1Id, 165, 330, 9150, 375, 1, L"", &kProgressFont},
    ControlDesign{L"List1", ListBox, kList1Id, 120, 4770, 9255, 3150, 2, L"", &kList1Font},
    ControlDesign{L"Label4", Label, kLabel4Id, 7200, 780, 2070, 270, 3, L"Working...", &kLabel4Font},
    CheckRow(L"Check6", 6, 3645, 1680, 2355, 345, 4),
    CheckRow(L"Check7", 7, 6840, 1680, 2355, 345, 5),
    CheckRow(L"Check8", 8, 3645, 2064, 2835, 345, 6),
    CheckRow(L"Check9", 9, 3645, 2448, 2865, 345, 7),
    CheckRow(L"Check10", 10, 6840, 2160, 2355, 345, 8),
    CheckRow(L"Check11", 11, 3645, 2832, 2355, 345, 9),
    CheckRow(L"Check12", 12, 6840, 2565, 2055, 345, 10),
    CheckRow(L"Check13", 13, 6840, 3360, 2355, 345, 11),
    CheckRow(L"Check14", 14, 3645, 3216, 2055, 345, 12),
    ControlDesign{L"Text1", TextBox, kText1Id, 210, 4200, 3825, 345, 13, L"", &kFormFont},
    CheckRow(L"Check15", 15, 240, 3240, 3165, 345, 14),
    CheckRow(L"Check2", 2, 240, 2850, 2355, 345, 15),
    CheckRow(L"Check4", 4, 240, 2070, 3075, 345, 16),
    CheckRow(L"Check3", 3, 6840, 2955, 2400, 345, 17),
    CheckRow(L"Check5", 5, 240, 2460, 2355, 345, 18),
    CheckRow(L"Check1", 1, 240, 1680, 2625, 345, 19),
    CheckRow(L"Check16", 16, 3645, 3600, 2385, 405, 20),
    CheckRow(L"Check17", 17, 6840, 3585, 2535, 855, 21),
    CheckRow(L"Check18", 18, 240, 3630, 3165, 345, 22),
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
