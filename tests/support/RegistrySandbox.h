#pragma once
// Redirects HKLM, HKCU and HKCR into a fresh key under the real HKCU\Software for the length of a
// test, and deletes that key afterwards. Nothing outside it is touched, so it is safe on a real machine.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "registry/RegistryKeyIo.h"

namespace tarvo::testing {

class RegistrySandbox {
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

private:
    registry::UniqueRegKey software_;  // the real HKCU\Software, opened before any redirection
    std::wstring name_;
    registry::UniqueRegKey machine_, user_, classes_;
};

// A fixture for tests that touch the registry: every test gets its own empty sandbox.
class RegistrySandboxTest : public ::testing::Test {
protected:
    RegistrySandbox sandbox_;
};

}  // namespace tarvo::testing
