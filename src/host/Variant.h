#pragma once
// A tagged value as the form host passes it: empty, 16- or 32-bit integer, double, text, byte array,
// or a list of variants. Registry values, control properties and persisted settings travel as Variants.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tarvo::host {

class Variant;
using ByteArray = std::vector<std::uint8_t>;
using VariantList = std::vector<Variant>;

class Variant {
public:
    enum class Kind { Empty, Int16, Int32, Double, Text, Bytes, List };

    Variant() = default;
    Variant(std::int16_t value) : value_(value) {}
    Variant(std::int32_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(std::wstring value) : value_(std::move(value)) {}
    Variant(const wchar_t* value) : value_(std::wstring(value)) {}
    Variant(ByteArray value) : value_(std::move(value)) {}
    Variant(VariantList value) : value_(std::move(value)) {}

    Kind GetKind() const noexcept { return static_cast<Kind>(value_.index()); }
    bool IsEmpty() const noexcept { return GetKind() == Kind::Empty; }
    // True for the two integer kinds (the only kinds a DWORD value accepts).
    bool IsInteger() const noexcept { return GetKind() == Kind::Int16 || GetKind() == Kind::Int32; }

    // Typed access; each throws std::bad_variant_access when the kind differs.
    std::int16_t AsInt16() const { return std::get<std::int16_t>(value_); }
    std::int32_t AsInt32() const { return std::get<std::int32_t>(value_); }
    double AsDouble() const { return std::get<double>(value_); }
    const std::wstring& AsText() const { return std::get<std::wstring>(value_); }
    const ByteArray& AsBytes() const { return std::get<ByteArray>(value_); }
    const VariantList& AsList() const { return std::get<VariantList>(value_); }

    // The integer of either integer kind, widened to 32 bits.
    std::int32_t IntegerValue() const;

    // The text form the host gives a value where text is expected: empty gives "", numbers their
    // decimal form (doubles in the shortest form that reads back exactly), a byte array its bytes
    // taken as UTF-16 code units (a last odd byte as one unit), a list its items' text forms joined
    // by ", ".
    std::wstring TextForm() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<std::monostate, std::int16_t, std::int32_t, double, std::wstring, ByteArray, VariantList> value_;
};

}  // namespace tarvo::host
