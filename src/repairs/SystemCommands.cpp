#include "repairs/SystemCommands.h"

#include <stdexcept>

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

// "X:\..." or "\\server\share...": a path that names its drive or share.
bool IsFullPath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
    const bool share = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\';
    return drive || share;
}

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
