#pragma once
// The repair run's error policy: a statement that fails is abandoned and the next one runs. Nothing
// is reported; no exception leaves a statement run through here.
#include <exception>

#include "host/RegistryError.h"

namespace tarvo::repairs {

template <typename Statement>
void SkipOnError(Statement&& statement) noexcept {
    try {
        statement();
    } catch (const host::RegistryError&) {
        // A registry operation that failed: skipped.
    } catch (const std::exception&) {
        // Any other failure (type mismatch, arithmetic, allocation): skipped.
    } catch (...) {
        // Nothing may escape the run.
    }
}

}  // namespace tarvo::repairs
