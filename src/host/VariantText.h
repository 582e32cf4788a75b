#pragma once
// A text form of a Variant that reads back exactly, for property bags saved as text:
//   empty | i16:-5 | i32:7 | dbl:8.25 | "text with \" \\ \u000A escapes" | bytes:00ff | [item,item]
// Doubles use the shortest form that reads back to the same bits; control characters in text are
// written as \uXXXX so the form never spans lines.
#include <string>
#include <string_view>

#include "host/Variant.h"

namespace tarvo::host {

std::wstring EncodeVariant(const Variant& value);
// Decodes one value starting at position and moves position past it; throws std::invalid_argument.
Variant DecodeVariant(std::wstring_view text, std::size_t& position);
// Decodes a whole text that holds exactly one value.
Variant DecodeVariant(std::wstring_view text);

}  // namespace tarvo::host
