#include "host/SystemFunction.h"

namespace tarvo::host {

FARPROC FindSystemFunction(const wchar_t* dll, const char* name) noexcept {
    const HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace tarvo::host
