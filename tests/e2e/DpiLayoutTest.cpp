// The main window at 96, 120, 144 and 192 DPI: every control lies in the client area and every text fits
// its control, the two drawn ones (FIX and the progress bar) included. A process's DPI is fixed when it
// starts, so under Wine the other DPIs run this same test in a child process started after LogPixels was
// set in the test prefix (and put back afterwards); elsewhere the machine's own DPI is checked.
#include <gtest/gtest.h>
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RunningProgram.h"
#include "app/Form1.h"
#include "app/Form1Layout.h"
#include "controls/button/ButtonPainter.h"
#include "host/TextCodec.h"
#include "host/UniqueHandle.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"
#include "support/WindowTexts.h"

using namespace tarvo;
using tarvo::testing::ClassName;
using tarvo::testing::WindowText;

namespace {

constexpr wchar_t kChildDpiVariable[] = L"TARVO_DPI_LAYOUT_CHILD";
constexpr wchar_t kDesktop[] = L"Control Panel\\Desktop";  // its LogPixels: the DPI of new processes

RECT ClientRect(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// What is wrong with one control's text at this DPI, or nothing.
std::wstring ClippedText(HWND control, const app::ControlDesign& design) {
    const std::wstring text = WindowText(control);
    if (text.empty()) return {};
    const RECT client = ClientRect(control);
    host::WindowDc dc(control);
    const bool checkBox = design.kind == app::ControlKind::CheckBox;
    const HTHEME theme = checkBox ? OpenThemeData(control, L"Button") : nullptr;
    // The font it draws its text with: a themed check box takes the theme's, if it names one.
    LOGFONTW themed{};
    host::UniqueFont themeFont;
    if (theme && SUCCEEDED(GetThemeFont(theme, dc.Get(), BP_CHECKBOX, CBS_UNCHECKEDNORMAL, TMT_FONT, &themed))) {
        themeFont.Reset(CreateFontIndirectW(&themed));
    }
    const auto ownFont = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    const host::SelectedObject selected(dc.Get(), themeFont ? themeFont.Get() : ownFont);
    RECT room = client;
    UINT format = DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX;
    if (checkBox) {
        // The box and a gap of half a digit's width come before the words, which wrap.
        SIZE box{GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK)};
        if (theme) GetThemePartSize(theme, dc.Get(), BP_CHECKBOX, CBS_UNCHECKEDNORMAL, nullptr, TS_DRAW, &box);
        int digit = 0;
        GetCharWidth32W(dc.Get(), L'0', L'0', &digit);
        room.right -= box.cx + digit / 2;
        format = DT_CALCRECT | DT_WORDBREAK;
        if (box.cy > client.bottom) return L"the box is " + std::to_wstring(box.cy) + L" pixels high";
    } else if (design.kind == app::ControlKind::TextBox) {
        const LRESULT margins = SendMessageW(control, EM_GETMARGINS, 0, 0);
        room.right -= LOWORD(margins) + HIWORD(margins);
    }
    if (theme) CloseThemeData(theme);
    RECT needed{0, 0, room.right, 0};
    DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &needed, format);
    // The lines are centred on the control. A block a little taller than the control loses only blank
    // space: the first line's internal leading above, and below the last baseline (the design's two-line
    // check boxes are 345 twips high, a little less than two lines).
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    const int blank = 2 * std::min(metrics.tmInternalLeading, metrics.tmDescent);
    if (needed.right > room.right || needed.bottom > room.bottom + blank) {
        return L"needs " + std::to_wstring(needed.right) + L" x " + std::to_wstring(needed.bottom) + L", has " +
               std::to_wstring(room.right) + L" x " + std::to_wstring(room.bottom);
    }
    return {};
}

// FIX is drawn by its painter: the caption block it lays out must lie on the button.
std::wstring ClippedCaption(controls::Command& command) {
    const HWND button = command.hwnd();
    const RECT client = ClientRect(button);
    host::WindowDc screen(nullptr);
    const host::UniqueBitmap surface(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    const host::UniqueMemoryDc dc(CreateCompatibleDC(screen.Get()));
    const host::SelectedObject selected(dc.Get(), surface.Get());
    const controls::ButtonPaintResult painted =
        controls::Paint(dc.Get(), SIZE{client.right, client.bottom}, command.Model(), controls::ButtonVisualState{});
    return Inside(painted.captionRect, client) ? std::wstring() : L"the caption block leaves the button";
}

// The progress bar's widest text, "100 %", in its font.
std::wstring ClippedPercent(controls::XP_ProgressBar& bar, HWND window) {
    const RECT client = ClientRect(window);
    host::WindowDc dc(window);
    const host::SelectedObject selected(dc.Get(), bar.Font()->Handle());
    SIZE text{};
    GetTextExtentPoint32W(dc.Get(), L"100 %", 5, &text);
    return text.cx <= client.right && text.cy <= client.bottom ? std::wstring() : L"\"100 %\" does not fit";
}

// Every control of the window at this process's DPI that leaves the client area or clips its text.
std::vector<std::wstring> LayoutProblems() {
    tarvo::testing::RegistrySandbox sandbox;
    const wchar_t programFiles[] = L"C:\\Program Files";
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir", REG_SZ,
                    programFiles, sizeof programFiles);
    const std::unique_ptr<app::Form1> form = app::Form1::Create(GetModuleHandleW(nullptr));
    if (!form) return {L"the window was not created"};
    form->Show(SW_SHOWNOACTIVATE);
    form->Text1(programFiles);  // as the first activation shows it
    std::vector<std::wstring> problems;
    const RECT client = ClientRect(form->hwnd());
    for (const app::ControlDesign& design : app::Form1Controls()) {
        const HWND control = form->Control(design.id);
        if (!control) {
            problems.push_back(std::wstring(design.name) + L": missing");
            continue;
        }
        RECT box{};
        GetWindowRect(control, &box);
        MapWindowPoints(nullptr, form->hwnd(), reinterpret_cast<POINT*>(&box), 2);
        std::wstring problem = Inside(box, client) ? std::wstring() : L"leaves the client area";
        if (problem.empty()) {
            if (design.kind == app::ControlKind::CommandButton) problem = ClippedCaption(form->Command1());
            else if (design.kind == app::ControlKind::ProgressBar) problem = ClippedPercent(form->ProgressBar(), control);
            else problem = ClippedText(control, design);
        }
        if (!problem.empty()) problems.push_back(std::wstring(design.name) + L" (" + ClassName(control) + L"): " + problem);
    }
    return problems;
}

// This test again in a new process that expects `dpi`, writing to this one's output; its exit code.
DWORD RunChild(int dpi) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=DpiLayout.* --gtest_brief=1";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::fflush(stdout);
    SetEnvironmentVariableW(kChildDpiVariable, std::to_wstring(dpi).c_str());
    PROCESS_INFORMATION info{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
    SetEnvironmentVariableW(kChildDpiVariable, nullptr);
    if (!started) return GetLastError();
    const host::UniqueKernelHandle process(info.hProcess), thread(info.hThread);
    DWORD exitCode = STILL_ACTIVE;
    if (WaitForSingleObject(process.Get(), 120000) == WAIT_OBJECT_0) GetExitCodeProcess(process.Get(), &exitCode);
    return exitCode;
}

}  // namespace

TEST(DpiLayout, NoControlLeavesTheWindowAndNoTextIsClipped) {
    wchar_t childDpi[8] = {};
    const bool child = GetEnvironmentVariableW(kChildDpiVariable, childDpi, 8) > 0;
    host::WindowDc screen(nullptr);
    const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    if (child) {
        ASSERT_EQ(dpi, _wtoi(childDpi)) << "LogPixels did not reach the new process";
    }
    for (const std::wstring& problem : LayoutProblems()) {
        ADD_FAILURE() << "at " << dpi << " DPI: " << host::ToUtf8(problem);
    }
    if (child || !tarvo::testing::InTestWinePrefix()) return;
    // The test prefix's DPI is put back afterwards.
    const std::optional<DWORD> previous = tarvo::testing::ReadDword(HKEY_CURRENT_USER, kDesktop, L"LogPixels");
    for (const int newDpi : {120, 144, 192}) {
        tarvo::testing::WriteDword(HKEY_CURRENT_USER, kDesktop, L"LogPixels", static_cast<DWORD>(newDpi));
        EXPECT_EQ(RunChild(newDpi), 0u) << "the check at " << newDpi << " DPI failed (its output is above)";
    }
    if (previous) tarvo::testing::WriteDword(HKEY_CURRENT_USER, kDesktop, L"LogPixels", *previous);
    else RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktop, L"LogPixels");
}
