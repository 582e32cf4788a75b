#include "support/TempFolder.h"

#include <windows.h>
#include <objbase.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/UniqueHandle.h"

namespace tarvo::testing {

TempFolder::TempFolder() {
    wchar_t base[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, base);
    GUID guid{};
    CoCreateGuid(&guid);
    wchar_t guidText[64] = {};
    StringFromGUID2(guid, guidText, 64);
    path_ = std::wstring(base) + L"tarvo-test-" + guidText;
    if (!CreateDirectoryW(path_.c_str(), nullptr)) throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    // Clear read-only, hidden and system bits first so nothing a test made is left behind.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(path_, error);
}

std::wstring TempFolder::MakeFolder(const std::wstring& relative) const {
    const std::wstring full = path_ + L"\\" + relative;
    std::filesystem::create_directories(full);
    return full;
}

std::wstring TempFolder::MakeFile(const std::wstring& relative, std::size_t size, unsigned long attributes) const {
    const std::wstring full = path_ + L"\\" + relative;
    SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
    host::UniqueFileHandle file(CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot create a test file");
    const std::string data(size, 'x');
    DWORD written = 0;
    if (size > 0 && !WriteFile(file.Get(), data.data(), static_cast<DWORD>(size), &written, nullptr)) {
        throw std::runtime_error("cannot write a test file");
    }
    file.Reset();
    SetFileAttributesW(full.c_str(), attributes);
    return full;
}

bool TempFolder::Exists(const std::wstring& relative) const {
    return GetFileAttributesW((path_ + L"\\" + relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace tarvo::testing
