#include "repairs/RepairExecutor.h"

#include "repairs/SkipOnError.h"

namespace tarvo::repairs {

namespace {

// What a read yields that counts as "no datum": a missing value or an empty text (or empty bytes,
// which read as an empty text). Any number is a datum.
bool IsEmptyDatum(const host::Variant& value) {
    switch (value.GetKind()) {
        case host::Variant::Kind::Empty: return true;
        case host::Variant::Kind::Text: return value.AsText().empty();
        case host::Variant::Kind::Bytes: return value.AsBytes().empty();
        default: return false;
    }
}

host::Variant Datum(const RegistryAction& action) {
    if (action.type == REG_DWORD) return host::Variant(action.number);
    return host::Variant(std::wstring(action.text));
}

}  // namespace

void ApplyAction(const RegistryAction& action, registry::cRegistry& registry, RunReporter& reporter) {
    switch (action.operation) {
        case Operation::LogLine:
            reporter.AddLogLine(std::wstring(action.text));
            return;
        case Operation::SelectRoot:
            registry.ClassKey(action.root);
            return;
        case Operation::Set:
            registry.ClassKey(action.root);
            registry.ValueType(action.type);
            registry.SectionKey(std::wstring(action.key));
            registry.ValueKey(std::wstring(action.value));
            registry.Value(Datum(action));
            return;
        case Operation::CreateKey:
            registry.ClassKey(action.root);
            registry.SectionKey(std::wstring(action.key));
            registry.CreateKey();
            return;
        case Operation::DeleteValueUnlessEmpty:
            registry.ClassKey(action.root);
            registry.SectionKey(std::wstring(action.key));
            registry.ValueKey(std::wstring(action.value));
            if (!IsEmptyDatum(registry.Value())) registry.DeleteValue();
            return;
    }
}

void RunActions(std::span<const RegistryAction> actions, registry::cRegistry& registry, RunReporter& reporter) noexcept {
    for (const RegistryAction& action : actions) {
        SkipOnError([&] { ApplyAction(action, registry, reporter); });
        if (action.then == Then::ProgressStep) SkipOnError([&] { reporter.ProgressStep(); });
    }
}

}  // namespace tarvo::repairs
