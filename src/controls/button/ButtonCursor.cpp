#include "controls/button/ButtonCursor.h"

#include "controls/button/ButtonModel.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls {

namespace {

// The system cursor of a MousePointer code.
LPCWSTR SystemCursor(std::int16_t pointer) {
    switch (pointer) {
    case 1: return IDC_ARROW;
    case 2: return IDC_CROSS;
    case 3: return IDC_IBEAM;
    case 5:
    case 15: return IDC_SIZEALL;
    case 6: return IDC_SIZENESW;
    case 7: return IDC_SIZENS;
    case 8: return IDC_SIZENWSE;
    case 9: return IDC_SIZEWE;
    case 10: return IDC_UPARROW;
    case 11: return IDC_WAIT;
    case 12: return IDC_NO;
    case 13: return IDC_APPSTARTING;
    case 14: return IDC_HELP;
    default: return nullptr;
    }
}

}  // namespace

HCURSOR ButtonCursor::Hand() {
    if (!hand_) hand_ = LoadCursorW(nullptr, IDC_HAND);
    return hand_;
}

HCURSOR ButtonCursor::For(bool handPointer, std::int16_t mousePointer, const std::shared_ptr<host::StdPicture>& mouseIcon) {
    if (handPointer && Hand()) return hand_;
    if (mousePointer != kCustomPointer || !mouseIcon) {
        const LPCWSTR shape = SystemCursor(mousePointer);
        return shape ? LoadCursorW(nullptr, shape) : nullptr;
    }
    if (customPicture_ != mouseIcon.get()) {
        Forget();
        // The picture's pixels over an empty mask, its hot spot at the top left.
        const host::UniqueBitmap mask(CreateBitmap(mouseIcon->Width(), mouseIcon->Height(), 1, 1, nullptr));
        ICONINFO info{FALSE, 0, 0, mask.Get(), mouseIcon->Handle()};
        if (mask && info.hbmColor) custom_ = CreateIconIndirect(&info);
        customPicture_ = mouseIcon.get();
    }
    return custom_;
}

void ButtonCursor::Forget() noexcept {
    if (custom_) DestroyCursor(custom_);
    custom_ = nullptr;
    customPicture_ = nullptr;
}

}  // namespace tarvo::controls
