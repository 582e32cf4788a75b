#include "support/BenchTools.h"

#include <windows.h>

namespace tarvo::bench {

std::wstring BesideThisProgram(const wchar_t* fileName) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring self(path, length);
    return self.substr(0, self.find_last_of(L'\\') + 1) + fileName;
}

}  // namespace tarvo::bench
