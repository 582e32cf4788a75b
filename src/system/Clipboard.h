#pragma once
// Puts text on the clipboard as Unicode text.
#include <windows.h>

#include <string>

namespace tarvo::system {

// Replaces the clipboard's contents with `text` (CF_UNICODETEXT), owned by `owner`. Returns false,
// leaving the clipboard as it was where possible, when it is held by another program or memory runs out.
bool CopyTextToClipboard(HWND owner, const std::wstring& text);

// The clipboard's Unicode text, or "" when it holds none (for tests and paste).
std::wstring ClipboardText(HWND owner);

}  // namespace tarvo::system
