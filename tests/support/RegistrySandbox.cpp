#include "support/RegistrySandbox.h"

#include <objbase.h>

#include <stdexcept>

namespace tarvo::testing {

namespace {

std::wstring NewGuidText() {
    GUID guid{};
    if (FAILED(CoCreateGuid(&guid))) throw std::runtime_error("CoCreateGuid failed");
    wchar_t text[64] = {};
    StringFromGUID2(guid, text, 64);
    return text;
}

registry::UniqueRegKey CreateSubkey(HKEY parent, const std::wstring& path) {
    registry::UniqueRegKey key;
    if (RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot create the registry sandbox");
    }
    return key;
}

}  // namespace

RegistrySandbox::RegistrySandbox() : name_(L"TarvoTestSandbox" + NewGuidText()) {
    // Undo a redirection a crashed earlier test might have left in this process.
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    software_ = CreateSubkey(HKEY_CURRENT_USER, L"Software");
    machine_ = CreateSubkey(software_.Get(), name_ + L"\\HKLM");
    user_ = CreateSubkey(software_.Get(), name_ + L"\\HKCU");
    classes_ = CreateSubkey(software_.Get(), name_ + L"\\HKCR");
    if (RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_.Get()) != ERROR_SUCCESS ||
        RegOverridePredefKey(HKEY_CURRENT_USER, user_.Get()) != ERROR_SUCCESS ||
        RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_.Get()) != ERROR_SUCCESS) {
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        throw std::runtime_error("cannot redirect the predefined registry keys");
    }
}

RegistrySandbox::~RegistrySandbox() {
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    machine_.Reset();
    user_.Reset();
    classes_.Reset();
    // A key a test left locked only leaves litter inside this test's own sandbox key.
    RegDeleteTreeW(software_.Get(), name_.c_str());
    RegDeleteKeyW(software_.Get(), name_.c_str());
}

}  // namespace tarvo::testing
