#pragma once
// Conversions between the program's UTF-16 text and the system's ANSI code page.
#include <string>

namespace tarvo::host {

std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& text);
// UTF-16 to UTF-8, for exception texts and test output.
std::string ToUtf8(const std::wstring& text);

}  // namespace tarvo::host
