#pragma once
// What the registry tests share: a sandboxed cRegistry with recorded message boxes, raw seeding and
// reading through the platform's own W and A functions (the shared probe's WriteKey, WriteString and
// RawKeyExists besides), and a lock that denies Everyone a key.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/RegistryError.h"
#include "host/UniqueHandle.h"
#include "host/Variant.h"
#include "registry/cRegistry.h"
#include "support/KeyLock.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RegistryProbe.h"
#include "support/RegistrySandbox.h"

namespace tarvo::testing {

inline const HKEY kUser = HKEY_CURRENT_USER;
inline const registry::RegistryRoot kUserRoot = registry::RegistryRoot::CurrentUser;

struct StoredValue {
    DWORD type = REG_NONE;
    host::ByteArray data;
};

void SeedValue(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const host::ByteArray& data);
// The value as stored, read with RegQueryValueExW; nothing when it is missing.
std::optional<StoredValue> ReadStored(HKEY root, const std::wstring& path, const std::wstring& name);
// The same for expectations on one field: a missing value fails the test and reads as an empty
// StoredValue, so the test goes on instead of crashing the whole program. The Ansi one reads the bytes
// as the A functions return them.
StoredValue StoredOrFail(HKEY root, const std::wstring& path, const std::wstring& name);
StoredValue StoredAnsiOrFail(HKEY root, const std::wstring& path, const std::wstring& name);
host::ByteArray Bytes(const std::string& text);  // the characters of `text` as bytes, NULs included

// The class's error source in this executable.
std::wstring ClassSource();

// Runs `action`, which must raise a RegistryError, and returns that error.
template <typename Action>
host::RegistryError RaisedBy(Action&& action) {
    try {
        action();
    } catch (const host::RegistryError& error) {
        return error;
    }
    ADD_FAILURE() << "no RegistryError was raised";
    return host::RegistryError(0, L"", L"");
}

// Runs `action` and checks the RegistryError it raises: the number, the class as source, the description.
template <typename Action>
void ExpectRaised(Action&& action, std::int32_t number, const std::wstring& description) {
    const host::RegistryError error = RaisedBy(action);
    EXPECT_EQ(error.Number(), number);
    EXPECT_EQ(error.Source(), ClassSource());
    EXPECT_EQ(error.Description(), description);
}


class RegistryTest : public RegistrySandboxTest {
protected:
    void Address(registry::RegistryRoot root, const std::wstring& section, const std::wstring& value = {}) {
        reg_.ClassKey(root);
        reg_.SectionKey(section);
        reg_.ValueKey(value);
    }
    void ExpectAddressing(registry::RegistryRoot root, const std::wstring& section, const std::wstring& value,
                          registry::RegistryValueType type) const {
        EXPECT_EQ(reg_.ClassKey(), root);
        EXPECT_EQ(reg_.SectionKey(), section);
        EXPECT_EQ(reg_.ValueKey(), value);
        EXPECT_EQ(reg_.ValueType(), type);
    }

    RecordingMessageBoxes boxes_;
    registry::cRegistry reg_{boxes_};
};

}  // namespace tarvo::testing
