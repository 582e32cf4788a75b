#pragma once
// The main window's design: every control with its kind, twips rectangle, tab index, caption and font.
// Form1 builds itself from this table; tests check the window against it.
#include <array>
#include <span>

namespace tarvo::app {

enum class ControlKind { CheckBox, CommandButton, ProgressBar, Label, ListBox, TextBox };

struct FontDesign {
    const wchar_t* face;
    double points;
    bool bold;
    int charSet;
};

inline constexpr int kArabicCharSet = 178;  // every font of the window but the FIX button's
inline constexpr FontDesign kFormFont{L"Tahoma", 8.25, false, kArabicCharSet};
inline constexpr FontDesign kCommandFont{L"Tahoma", 8.25, false, 0};
inline constexpr FontDesign kLabel4Font{L"Tahoma", 9.0, true, kArabicCharSet};
inline constexpr FontDesign kList1Font{L"Tahoma", 9.75, true, kArabicCharSet};
inline constexpr FontDesign kText2Font{L"Arial", 12.75, true, kArabicCharSet};
inline constexpr FontDesign kProgressFont{L"Arial", 8.25, false, kArabicCharSet};

struct ControlDesign {
    const wchar_t* name;
    ControlKind kind;
    int id;  // control identifier of the child window
    int left, top, width, height;  // twips, in the client area
    int tabIndex;
    const wchar_t* caption;
    const FontDesign* font;
};

// Control identifiers: CheckN is kCheckBaseId + N.
inline constexpr int kCheckBaseId = 1000;
inline constexpr int kCommand1Id = 2001;
// The system menu item "Undo last repair run..." (system menu commands are multiples of 16 below 0xF000).
inline constexpr unsigned kUndoLastRunCommand = 0x0010;
inline constexpr int kLabel4Id = 2004;
inline constexpr int kList1Id = 2005;
inline constexpr int kText1Id = 2006;
inline constexpr int kText2Id = 2007;
inline constexpr int kProgressBar1Id = 2008;

inline constexpr const wchar_t* kFormCaption = L"Tarvo Registry & USB Fixer 2.0.1";
inline constexpr int kClientWidthTwips = 9555;
inline constexpr int kClientHeightTwips = 8625;
inline constexpr const wchar_t* kContactLine = L"tarvo@example.com";

// Every control of the window, in tab order (Timer1 has no window and is not listed).
std::span<const ControlDesign> Form1Controls();
// The design of CheckN (1..18), or of a named control.
const ControlDesign& CheckDesign(int number);
const ControlDesign& ControlById(int id);

}  // namespace tarvo::app
