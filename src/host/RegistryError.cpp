#include "host/RegistryError.h"

#include "host/TextCodec.h"

namespace tarvo::host {

RegistryError::RegistryError(std::int32_t number, std::wstring source, std::wstring description)
    : std::runtime_error(std::to_string(number) + " " + ToUtf8(source) + ": " + ToUtf8(description)),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

}  // namespace tarvo::host
