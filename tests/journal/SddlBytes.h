#pragma once
// A security descriptor from SDDL text as the self-relative bytes the journal stores.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include "host/UniqueHandle.h"
#include "host/Variant.h"

namespace tarvo::journal {

inline host::ByteArray Sddl(const wchar_t* text) {
    PSECURITY_DESCRIPTOR made = nullptr;
    ULONG size = 0;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &made, &size)) << text;
    const host::UniqueLocalMemory owned(made);
    const auto* first = static_cast<const BYTE*>(made);
    return host::ByteArray(first, first + size);
}

}  // namespace tarvo::journal
