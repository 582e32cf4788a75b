#pragma once
// The command line a StartCommand step starts.
//
// Every program is named by its full path in the system folder of the Windows folder, quoted: a
// planted netsh.exe in the current folder or on a changed PATH is never started, and a Windows folder
// with blanks cannot make the platform guess where the program name ends. The association lines go
// to that folder's cmd.exe (assoc is built into it) rather than to %ComSpec%, which malware can
// redirect as easily as PATH.
#include <string>
#include <string_view>

namespace tarvo::repairs {

// "<windowsFolder>\system32\<program>" in quotes, a blank, the arguments as written. Throws
// std::invalid_argument for a Windows folder that is not a full path (empty included): the program
// could not be located.
std::wstring CommandLine(const std::wstring& windowsFolder, std::wstring_view program, std::wstring_view arguments);

}  // namespace tarvo::repairs
