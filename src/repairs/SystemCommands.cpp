#include "repairs/SystemCommands.h"

#include <stdexcept>

#include "repairs/WindowsFolder.h"

namespace tarvo::repairs {

namespace {

constexpr SystemCommand kTcpIpReset[] = {{L"netsh.exe", L"int ip reset"}};
constexpr SystemCommand kCheckDiskScheduleReset[] = {{L"chkntfs.exe", L"/d"}};
constexpr SystemCommand kWinsockReset[] = {{L"netsh.exe", L"winsock reset"}};
// Blanks around "=" as written.
constexpr SystemCommand kFileAssociations[] = {
    {L"cmd.exe", L"/c assoc .exe = exeFile"},
    {L"cmd.exe", L"/c assoc .reg = regFile"},
    {L"cmd.exe", L"/c assoc .txt = txtFile"},
};

}  // namespace

std::span<const SystemCommand> TcpIpReset() { return kTcpIpReset; }
std::span<const SystemCommand> CheckDiskScheduleReset() { return kCheckDiskScheduleReset; }
std::span<const SystemCommand> WinsockReset() { return kWinsockReset; }
std::span<const SystemCommand> FileAssociations() { return kFileAssociations; }

std::wstring CommandLine(const std::wstring& windowsFolder, const SystemCommand& command) {
    if (!IsFullPath(windowsFolder) || windowsFolder.find(L'"') != std::wstring::npos) {
        throw std::invalid_argument("the Windows folder is not a full path");
    }
    std::wstring line = L"\"" + windowsFolder;
    if (line.back() != L'\\') line += L'\\';
    line += L"system32\\";
    line += command.program;
    line += L"\" ";
    line += command.arguments;
    return line;
}

}  // namespace tarvo::repairs
