#include "registry/RegistryReportText.h"

namespace tarvo::registry {

std::wstring KeyDisplayPath(RegistryRoot root, const std::wstring& path) {
    std::wstring name;
    switch (root) {
    case RegistryRoot::ClassesRoot: name = L"HKEY_CLASSES_ROOT"; break;
    case RegistryRoot::CurrentUser: name = L"HKEY_CURRENT_USER"; break;
    case RegistryRoot::LocalMachine: name = L"HKEY_LOCAL_MACHINE"; break;
    case RegistryRoot::Users: name = L"HKEY_USERS"; break;
    case RegistryRoot::PerformanceData: name = L"HKEY_PERFORMANCE_DATA"; break;
    case RegistryRoot::CurrentConfig: name = L"HKEY_CURRENT_CONFIG"; break;
    case RegistryRoot::DynData: name = L"HKEY_DYN_DATA"; break;
    default: name = std::to_wstring(static_cast<std::int32_t>(root)); break;
    }
    return path.empty() ? name : name + L'\\' + path;
}

std::wstring ErrorText(LSTATUS status) {
    wchar_t buffer[512] = {};
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                       nullptr, static_cast<DWORD>(status), 0, buffer, 512, nullptr);
    std::wstring text(buffer, length < 512 ? length : 0);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'.' || text.back() == L'\r' || text.back() == L'\n')) {
        text.pop_back();
    }
    return text.empty() ? L"error " + std::to_wstring(status) : text;
}

}  // namespace tarvo::registry
