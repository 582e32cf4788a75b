#include "app/mainmdl.h"

#include <commctrl.h>

namespace tarvo::app {

bool InitCommonControlClasses() {
    // The structure's size is 8 bytes: its two 32-bit fields.
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_USEREX_CLASSES;
    return InitCommonControlsEx(&classes) != FALSE;
}

std::unique_ptr<Form1> Main(HINSTANCE instance, int showCommand) {
    InitCommonControlClasses();  // a failure is swallowed: the window is shown all the same
    auto form = Form1::Create(instance);
    if (!form) return nullptr;
    form->QuitOnDestroy(true);
    form->Show(showCommand);
    return form;
}

int RunProgram(HINSTANCE instance, int showCommand) {
    const std::unique_ptr<Form1> form = Main(instance, showCommand);
    if (!form) return 1;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab and arrow keys move between the window's controls.
        if (form->hwnd() && IsDialogMessageW(form->hwnd(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace tarvo::app
