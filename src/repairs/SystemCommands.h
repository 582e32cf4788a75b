#pragma once
// The system's own reset commands and the file-type associations, as command lines.
//
// Every program is named by its full path in the system folder of the Windows folder, quoted: a
// planted netsh.exe in the current folder or on a changed PATH is never started, and a Windows folder
// with blanks cannot make the platform guess where the program name ends. The association lines go
// to that folder's cmd.exe (assoc is built into it) rather than to %ComSpec%, which malware can
// redirect as easily as PATH.
#include <span>
#include <string>
#include <string_view>

namespace tarvo::repairs {

struct SystemCommand {
    std::wstring_view program;    // file name in the system folder
    std::wstring_view arguments;  // passed as written
};

std::span<const SystemCommand> TcpIpReset();            // Check9: netsh int ip reset
std::span<const SystemCommand> CheckDiskScheduleReset();  // Check14: chkntfs /d
std::span<const SystemCommand> WinsockReset();          // Check11: netsh winsock reset
std::span<const SystemCommand> FileAssociations();      // Check3: three assoc lines through cmd /c

// "<windowsFolder>\system32\<program>" in quotes, a blank, the arguments. Throws std::invalid_argument
// for a Windows folder that is not a full path (empty included): the program could not be located.
std::wstring CommandLine(const std::wstring& windowsFolder, const SystemCommand& command);

}  // namespace tarvo::repairs
