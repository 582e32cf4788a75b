#pragma once
// The error the registry class raises: a 32-bit number, a source and a description, like the host's
// error object. It travels as a C++ exception; the repair run's skip-on-error executor absorbs it.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tarvo::host {

class RegistryError : public std::runtime_error {
public:
    RegistryError(std::int32_t number, std::wstring source, std::wstring description);

    std::int32_t Number() const noexcept { return number_; }
    const std::wstring& Source() const noexcept { return source_; }
    const std::wstring& Description() const noexcept { return description_; }

private:
    std::int32_t number_;
    std::wstring source_;
    std::wstring description_;
};

}  // namespace tarvo::host
