/*
 * Builds the line that starts a program in the Windows folder's system32: the folder and program
 * are quoted together, and the arguments follow after a space.
 */
#include "repairs/SystemCommands.h"

#include <stdexcept>

#include "repairs/WindowsFolder.h"

namespace tarvo::repairs {

std::wstring CommandLine(const std::wstring& windowsFolder, std::wstring_view program, std::wstring_view arguments) {
    // A quote in the folder would end the quoted program path early, so such a folder is refused
    // like one that is not a full path.
    if (!IsFullPath(windowsFolder) || windowsFolder.find(L'"') != std::wstring::npos) {
        throw std::invalid_argument("the Windows folder is not a full path");
    }
    std::wstring line = L"\"" + windowsFolder;
    // Adds a separator only when the folder lacks one; for example, folder C:\Windows, program
    // x.exe and arguments /a give "C:\Windows\system32\x.exe" /a.
    if (line.back() != L'\\') line += L'\\';
    line += L"system32\\";
    line += program;
    line += L"\" ";
    line += arguments;
    return line;
}

}  // namespace tarvo::repairs
