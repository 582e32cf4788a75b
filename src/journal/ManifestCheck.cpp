/*
 * Validates a run's journal manifest line by line and builds a ManifestReading from it, refusing
 * the manifest at the first line that differs from what the journal writes. CheckManifest splits
 * the text into lines, parses each with ParseJsonLine and hands it to CheckLine. CheckLine decides
 * from the fields present whether the line is a header, undone, ended, undoing, unrecorded,
 * option, change or outcome line. Checks throw Refused, which only CheckManifest catches, and it
 * turns the reason into refusal text with the line number. The reading carries state from line to
 * line, so the header must come first and each outcome must follow its change.
 */
#include "journal/ManifestCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "journal/FolderTrust.h"
#include "registry/RootNames.h"

namespace tarvo::journal {

namespace {

constexpr std::int64_t kMaxDword = 0xFFFFFFFF;
constexpr std::int64_t kMaxFileSize = 0x7FFFFFFF;  // what the journal reads into one buffer
constexpr std::int64_t kMaxTreeKeys = 100'000'000;
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxPathLength = 32767;

// A failed check: the reason, and the line it is on.
struct Refused {
    std::wstring reason;
};

// Ordinal and case-insensitive, with no locale rules: Software equals SOFTWARE. Strings of
// different lengths never compare equal.
bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool StartsNoCase(std::wstring_view text, std::wstring_view start) {
    return text.size() >= start.size() && EqualNoCase(text.substr(0, start.size()), start);
}

// Counts C0 controls and DEL; characters above 0x7F are allowed.
bool HasControl(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}

// Cut to 80 characters so that a long field cannot make the refusal text long. No escaping is
// done.
std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text.substr(0, 80)) + L"\""; }

void Require(bool condition, std::wstring reason) {
    if (!condition) throw Refused{std::move(reason)};
}

// Only the names the journal writes for a record of this form.
void OnlyFields(const JsonFields& fields, std::initializer_list<std::string_view> allowed) {
    // Any field outside the list refuses the line, so a record cannot carry a field that belongs
    // to another record form.
    for (const auto& [name, value] : fields) {
        Require(std::find(allowed.begin(), allowed.end(), name) != allowed.end(),
                L"unexpected field " + Quoted(std::wstring(name.begin(), name.end())));
    }
}

// The map holds every value as text, so numbers and flags are also read through this.
std::wstring NeedText(const JsonFields& fields, std::string_view name) {
    const auto found = fields.find(name);
    Require(found != fields.end(), L"missing field " + Quoted(std::wstring(name.begin(), name.end())));
    return found->second;
}

// A whole number written in digits, within [low, high]; never coerced.
std::int64_t NeedNumber(const JsonFields& fields, std::string_view name, std::int64_t low, std::int64_t high) {
    const std::wstring text = NeedText(fields, name);
    const std::wstring label = std::wstring(name.begin(), name.end());
    // Only an optional leading '-' followed by decimal digits: "+5", " 5", "5.0" and "" are
    // refused.
    const bool negative = !text.empty() && text[0] == L'-';
    const std::wstring_view digits = std::wstring_view(text).substr(negative ? 1 : 0);
    Require(!digits.empty() && std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }),
            label + L" is not a whole number: " + Quoted(text));
    // Up to 18 digits stays below 10^18, well inside int64, so the loop cannot overflow. 19 digits
    // are refused even when the value would fit the range.
    Require(digits.size() <= 18, label + L" is out of range: " + text);  // and never overflows below
    std::int64_t value = 0;
    for (const wchar_t c : digits) value = value * 10 + (c - L'0');
    if (negative) value = -value;
    Require(value >= low && value <= high, label + L" is out of range: " + text);
    return value;
}

// Exactly true or false: True, 1 and yes are refused.
bool NeedFlag(const JsonFields& fields, std::string_view name) {
    const std::wstring text = NeedText(fields, name);
    Require(text == L"true" || text == L"false", std::wstring(name.begin(), name.end()) + L" is not true or false");
    return text == L"true";
}

registry::RegistryRoot NeedRoot(const JsonFields& fields) {
    const std::wstring text = NeedText(fields, "root");
    const std::optional<registry::RegistryRoot> root = registry::RootFromShortName(text);
    Require(root.has_value(), L"unknown root " + Quoted(text));
    return *root;
}

// A key path as the journal writes it: names of 1 to 255 characters joined by backslashes, no
// control characters (a NUL would make the key written differ from the key logged).
std::wstring NeedKeyPath(const JsonFields& fields, std::string_view name) {
    const std::wstring path = NeedText(fields, name);
    Require(!path.empty() && path.size() <= kMaxPathLength && !HasControl(path),
            L"malformed key " + Quoted(path));
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(L'\\', start);
        const std::size_t length = (end == std::wstring::npos ? path.size() : end) - start;
        Require(length > 0 && length <= kMaxKeyNameLength, L"malformed key " + Quoted(path));
        if (end == std::wstring::npos) return path;
        start = end + 1;
    }
}

// `created` must be `key` itself or one of the keys above it.
void RequireWithinPath(const std::wstring& created, const std::wstring& key) {
    // The backslash test keeps a sibling with a longer name from matching: Software\App matches
    // the key Software\App\Sub but not Software\AppData.
    Require(EqualNoCase(created, key) || (created.size() < key.size() && key[created.size()] == L'\\' &&
                                          StartsNoCase(key, created)),
            L"created key " + Quoted(created) + L" is not on the path of " + Quoted(key));
}

// A value state is present, absent or unreadable. Only present carries a type (0 to 0xFFFFFFFF)
// and hex data, and the other two must carry neither.
void NeedState(const JsonFields& fields, const char* state, const char* type, const char* data) {
    const std::wstring kind = NeedText(fields, state);
    if (kind == L"present") {
        NeedNumber(fields, type, 0, kMaxDword);
        Require(FromHex(NeedText(fields, data)).has_value(), std::wstring(L"malformed ") + std::wstring(data, data + std::strlen(data)));
        return;
    }
    Require(kind == L"absent" || kind == L"unreadable", L"unknown value state " + Quoted(kind));
    Require(!fields.contains(type) && !fields.contains(data), L"a value state without data carries data");
}

// With value null only the root and key are compared; otherwise the value name is compared too.
// Names are compared without regard to case.
bool InTargets(const std::vector<RegistryTarget>& targets, registry::RegistryRoot root, const std::wstring& key,
               const std::wstring* value) {
    return std::any_of(targets.begin(), targets.end(), [&](const RegistryTarget& target) {
        return target.root == root && EqualNoCase(target.key, key) && (!value || EqualNoCase(target.value, *value));
    });
}

std::wstring Where(registry::RegistryRoot root, const std::wstring& key) { return registry::RootShortName(root) + L"\\" + key; }

// A plain file name: no folder, stream, wildcard, device or trailing dot or blank.
bool PlainFileName(std::wstring_view name) {
    if (name.empty() || name.size() > 255 || HasControl(name) || name.find_first_of(L"\\/:*?\"<>|") != std::wstring_view::npos ||
        name.back() == L'.' || name.back() == L' ') {
        return false;
    }
    // Device names are checked on the part before the first dot, so NUL.txt and com1.log are
    // refused as well.
    const std::wstring_view base = name.substr(0, name.find(L'.'));
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (EqualNoCase(base, device)) return false;
    }
    // COM or LPT followed by exactly one digit: COM1 is refused, COM10 and COMA are not.
    return !(base.size() == 4 && (StartsNoCase(base, L"COM") || StartsNoCase(base, L"LPT")) && base[3] >= L'0' && base[3] <= L'9');
}

// Checks one change record by its kind, each kind with its own fixed set of fields. With a scope,
// the target must be one the repairs name. `change` is the record's number, which fixes its data
// file's name.
void CheckChange(const JsonFields& fields, const std::wstring& kind, int change, const UndoScope* scope) {
    if (kind == L"value") {
        OnlyFields(fields, {"change", "kind", "root", "key", "name", "before", "type", "data", "created"});
        const registry::RegistryRoot root = NeedRoot(fields);
        const std::wstring key = NeedKeyPath(fields, "key");
        const std::wstring name = NeedText(fields, "name");
        // A value name may be empty, but it may not be longer than 16383 characters.
        Require(name.size() <= 16383 && !HasControl(name), L"malformed value name " + Quoted(name));
        NeedState(fields, "before", "type", "data");
        // `created` is optional for a value; when given, it must be the key itself or a key above
        // it.
        if (fields.contains("created")) RequireWithinPath(NeedKeyPath(fields, "created"), key);
        Require(!scope || InTargets(scope->values, root, key, &name),
                L"no repair changes the value " + Where(root, key) + L"\\" + name);
        return;
    }
    if (kind == L"key") {
        OnlyFields(fields, {"change", "kind", "root", "key", "created"});
        const registry::RegistryRoot root = NeedRoot(fields);
        const std::wstring key = NeedKeyPath(fields, "key");
        // For a key change, `created` is required.
        RequireWithinPath(NeedKeyPath(fields, "created"), key);
        Require(!scope || InTargets(scope->keys, root, key, nullptr), L"no repair creates the key " + Where(root, key));
        return;
    }
    if (kind == L"tree") {
        OnlyFields(fields, {"change", "kind", "root", "key", "data", "keys", "values", "complete"});
        const registry::RegistryRoot root = NeedRoot(fields);
        const std::wstring key = NeedKeyPath(fields, "key");
        // The data file name must be the one derived from the change number: change 7 needs
        // 0007.tree.
        Require(NeedText(fields, "data") == DataFileName(change, L"tree"), L"data file name is not " + DataFileName(change, L"tree"));
        // At least one key: the tree's own root.
        NeedNumber(fields, "keys", 1, kMaxTreeKeys);
        NeedNumber(fields, "values", 0, kMaxDword);
        NeedFlag(fields, "complete");
        Require(!scope || InTargets(scope->trees, root, key, nullptr), L"no repair deletes the key tree " + Where(root, key));
        return;
    }
    if (kind == L"file") {
        OnlyFields(fields, {"change", "kind", "path", "attributes", "data", "size"});
        const std::wstring path = NeedText(fields, "path");
        Require(!path.empty() && path.size() <= kMaxPathLength && !HasControl(path), L"malformed path " + Quoted(path));
        const std::int64_t attributes = NeedNumber(fields, "attributes", 0, kMaxDword);
        // INVALID_FILE_ATTRIBUTES passes even though every bit is set. Any other value must not
        // mark a folder, reparse point or device.
        Require(attributes == INVALID_FILE_ATTRIBUTES ||
                    !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)),
                L"the attributes are not a file's");
        std::optional<std::int64_t> size;
        // data and size come together or not at all. Without them, size stays empty for the scope
        // check.
        Require(fields.contains("data") == fields.contains("size"), L"a saved copy needs both its data file and size");
        if (fields.contains("data")) {
            Require(NeedText(fields, "data") == DataFileName(change, L"file"), L"data file name is not " + DataFileName(change, L"file"));
            size = NeedNumber(fields, "size", 0, kMaxFileSize);
        }
        if (scope) {
            // Returns the refusal text, or empty when the file is in scope.
            const std::wstring outside = FileOutsideScope(path, size, *scope);
            Require(outside.empty(), outside);
        }
        return;
    }
    if (kind == L"unlock") {
        OnlyFields(fields, {"change", "kind", "root", "key", "descriptor"});
        const registry::RegistryRoot root = NeedRoot(fields);
        const std::wstring key = NeedKeyPath(fields, "key");
        const std::optional<host::ByteArray> descriptor = FromHex(NeedText(fields, "descriptor"));
        Require(descriptor && WellFormedDescriptor(*descriptor), L"malformed descriptor");
        // An unlock must be on a tree some repair deletes, either on the tree's key itself or on
        // any key below it.
        Require(!scope || std::any_of(scope->trees.begin(), scope->trees.end(),
                                      [&](const RegistryTarget& tree) { return tree.root == root && KeyWithin(key, tree.key); }),
                L"no repair unlocks the key " + Where(root, key));
        return;
    }
    if (kind == L"command") {
        OnlyFields(fields, {"change", "kind", "line", "reversible"});
        const std::wstring line = NeedText(fields, "line");
        Require(!HasControl(line) && line.size() <= kMaxPathLength, L"malformed command line");
        // Commands are recorded but UndoCanPutBack never puts them back, so reversible must be
        // false.
        Require(!NeedFlag(fields, "reversible"), L"a command cannot be reversible");
        return;
    }
    throw Refused{L"unknown kind of change " + Quoted(kind)};
}

// The outcome's form depends on its change: a value change also records the value's state
// afterwards, while other kinds have only outcome and error.
void CheckOutcome(const JsonFields& fields, const JournaledChange& change) {
    const bool value = FieldText(change.record, "kind") == L"value";
    if (value) {
        OnlyFields(fields, {"change", "outcome", "error", "after", "afterType", "afterData"});
        NeedState(fields, "after", "afterType", "afterData");
    } else {
        OnlyFields(fields, {"change", "outcome", "error"});
    }
    const std::wstring outcome = NeedText(fields, "outcome");
    Require(outcome == L"done" || outcome == L"failed", L"unknown outcome " + Quoted(outcome));
    // error is required on failed and forbidden on done.
    Require(fields.contains("error") == (outcome == L"failed"), L"only a failed outcome carries an error");
    if (fields.contains("error")) Require(!HasControl(NeedText(fields, "error")), L"malformed error text");
}

// Ties the manifest to its folder: run must equal runId, and the start time written as
// yyyymmddThhmmssZ must equal the first 16 characters of runId. From version 2 on, options gets a
// value, which allows option lines.
void CheckHeader(const JsonFields& fields, std::wstring_view runId, ManifestReading& reading) {
    Require(fields.contains("journal"), L"not a journal header");
    OnlyFields(fields, {"journal", "run", "started"});
    reading.version = static_cast<int>(NeedNumber(fields, "journal", 1, 3));
    Require(NeedText(fields, "run") == runId, L"the header names another run than its folder");
    reading.started = NeedText(fields, "started");
    const std::optional<SYSTEMTIME> started = ParseUtcText(reading.started);
    Require(started.has_value(), L"malformed start time " + Quoted(reading.started));
    wchar_t id[20] = {};
    std::swprintf(id, 20, L"%04u%02u%02uT%02u%02u%02uZ", started->wYear, started->wMonth, started->wDay, started->wHour,
                  started->wMinute, started->wSecond);
    Require(runId.substr(0, 16) == id, L"the start time does not match the folder's name");
    FILETIME time{};
    // ParseUtcText already made this same conversion succeed, so the result is not checked again.
    SystemTimeToFileTime(&*started, &time);
    // FILETIME's 100-nanosecond ticks as a single 64-bit number.
    reading.startedAt = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    if (reading.version >= 2) reading.options.emplace();
}

void CheckLine(const JsonFields& fields, std::wstring_view runId, const UndoScope* scope, ManifestReading& reading) {
    // A version of 0 means no header has been seen yet, so the first parsed line must be the
    // header.
    if (reading.version == 0) {
        CheckHeader(fields, runId, reading);
        return;
    }
    // undone and ended lines are checked before the test below, so they stay accepted after an
    // undone mark, while every other record is refused from then on.
    if (fields.contains("undone")) {
        OnlyFields(fields, {"undone"});
        Require(ParseUtcText(NeedText(fields, "undone")).has_value(), L"malformed undo time");
        reading.undone = true;
        return;
    }
    if (fields.contains("ended")) {
        OnlyFields(fields, {"ended", "status"});
        Require(ParseUtcText(NeedText(fields, "ended")).has_value(), L"malformed end time");
        const std::wstring status = NeedText(fields, "status");
        Require(status == L"done" || status == L"cancelled", L"unknown end status " + Quoted(status));
        // A second ended line is refused.
        Require(!reading.ended, L"a second end of the run");
        reading.ended = true;
        reading.cancelled = status == L"cancelled";
        return;
    }
    Require(!reading.undone, L"a record after the run was undone");
    // After the end only lines without kind can pass, such as outcomes, undo steps and options;
    // unrecorded lines are refused separately.
    Require(!reading.ended || !fields.contains("kind"), L"a change after the run ended");
    if (fields.contains("undoing")) {
        OnlyFields(fields, {"undoing", "key", "descriptor", "state", "type", "data"});
        // Names a change already recorded, from 1 up to the count so far, so an undo step never
        // points to a change yet to come.
        const auto number = static_cast<std::size_t>(NeedNumber(fields, "undoing", 1, static_cast<std::int64_t>(reading.changes.size())));
        // Either key or descriptor requires both of them, and the key must lie within the key of
        // the change being undone.
        if (fields.contains("key") || fields.contains("descriptor")) {
            Require(KeyWithin(NeedKeyPath(fields, "key"), FieldText(reading.changes[number - 1].record, "key")),
                    L"an undo record outside its change");
            const std::optional<host::ByteArray> descriptor = FromHex(NeedText(fields, "descriptor"));
            Require(descriptor && WellFormedDescriptor(*descriptor), L"malformed descriptor");
        }
        if (fields.contains("state")) NeedState(fields, "state", "type", "data");
        ++reading.undoSteps;
        return;
    }
    if (fields.contains("unrecorded")) {
        OnlyFields(fields, {"unrecorded"});
        Require(!reading.ended, L"a change after the run ended");
        const std::wstring target = NeedText(fields, "unrecorded");
        Require(!target.empty() && !HasControl(target), L"malformed unrecorded change");
        reading.unrecorded.push_back(target);
        return;
    }
    if (fields.contains("option")) {
        Require(reading.options.has_value(), L"an option note in a version 1 manifest");
        OnlyFields(fields, {"option"});
        // Kept sorted and without duplicates: notes 5, 2, 5 give the options 2 and 5.
        const int option = static_cast<int>(NeedNumber(fields, "option", 1, 18));
        if (std::find(reading.options->begin(), reading.options->end(), option) == reading.options->end()) {
            reading.options->insert(std::upper_bound(reading.options->begin(), reading.options->end(), option), option);
        }
        return;
    }
    Require(fields.contains("change"), L"not a journal record");
    // A line with kind is a new change and must be numbered next in order; a line without kind is
    // the outcome of an earlier change.
    const int number = static_cast<int>(NeedNumber(fields, "change", 1, 99'999'999));
    if (fields.contains("kind")) {
        Require(number == static_cast<int>(reading.changes.size()) + 1,
                L"change " + std::to_wstring(number) + L" where change " + std::to_wstring(reading.changes.size() + 1) + L" was due");
        CheckChange(fields, NeedText(fields, "kind"), number, scope);
        // The line number stays 0 here; CheckManifest fills it in after CheckLine returns.
        reading.changes.push_back({fields, std::nullopt, 0});
        return;
    }
    Require(number <= static_cast<int>(reading.changes.size()), L"an outcome of change " + std::to_wstring(number) + L", which was never recorded");
    JournaledChange& change = reading.changes[static_cast<std::size_t>(number - 1)];
    // Each change takes at most one outcome.
    Require(!change.outcome, L"a second outcome of change " + std::to_wstring(number));
    CheckOutcome(fields, change);
    change.outcome = fields;
}

}  // namespace

// The same rule as RequireWithinPath with the roles swapped: key is the tree itself or below it,
// so Software\AppData is not within Software\App.
bool KeyWithin(std::wstring_view key, std::wstring_view tree) {
    return EqualNoCase(key, tree) || (key.size() > tree.size() && key[tree.size()] == L'\\' && StartsNoCase(key, tree));
}

// At least four digits, zero-padded: change 7 with extension file gives 0007.file, and from 10000
// on the number is written in full.
std::wstring DataFileName(int change, std::wstring_view extension) {
    wchar_t name[32] = {};
    std::swprintf(name, 32, L"%04d.", change);
    return name + std::wstring(extension);
}

// The form that ParseUtcText reads back: yyyy-mm-dd hh:mm:ss UTC.
std::wstring UtcText(const SYSTEMTIME& utc) {
    wchar_t text[40] = {};
    std::swprintf(text, 40, L"%04u-%02u-%02u %02u:%02u:%02u UTC", utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute,
                  utc.wSecond);
    return text;
}

std::optional<SYSTEMTIME> ParseUtcText(std::wstring_view text) {
    constexpr std::wstring_view kForm = L"0000-00-00 00:00:00 UTC";
    if (text.size() != kForm.size()) return std::nullopt;
    // Matched character by character: each 0 in kForm needs a digit, and every other character
    // must match exactly.
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= L'0' && text[i] <= L'9';
        if (kForm[i] == L'0' ? !digit : text[i] != kForm[i]) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        WORD value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = static_cast<WORD>(value * 10 + (text[i] - L'0'));
        return value;
    };
    SYSTEMTIME utc{};
    utc.wYear = number(0, 4);
    utc.wMonth = number(5, 2);
    utc.wDay = number(8, 2);
    utc.wHour = number(11, 2);
    utc.wMinute = number(14, 2);
    utc.wSecond = number(17, 2);
    FILETIME check{};
    if (!SystemTimeToFileTime(&utc, &check)) return std::nullopt;  // 2026-02-30 and the like
    return utc;
}

std::wstring FileOutsideScope(const std::wstring& path, std::optional<std::int64_t> size, const UndoScope& scope) {
    const std::wstring& windows = scope.windowsFolder;
    // Only the drive form is checked: ':' as the second character and '\' as the third.
    if (windows.size() < 3 || windows[1] != L':' || windows[2] != L'\\') return L"the Windows folder is not known";
    const std::wstring refused = L"no repair deletes the file " + Quoted(path);
    // The added backslash keeps C:\WindowsOld from passing as if it were inside C:\Windows.
    if (!StartsNoCase(path, windows + L"\\")) return refused;
    const std::wstring rest = path.substr(windows.size());
    for (const std::wstring& file : scope.files) {
        if (EqualNoCase(rest, file)) return {};
    }
    const auto nameBelow = [&](std::wstring_view folder) -> std::optional<std::wstring_view> {
        if (!StartsNoCase(rest, folder)) return std::nullopt;
        const std::wstring_view name = std::wstring_view(rest).substr(folder.size());
        return PlainFileName(name) ? std::optional(name) : std::nullopt;
    };
    if (const auto name = nameBelow(L"\\inf\\"); scope.oemInfFiles && name && name->starts_with(L"oem")) return {};
    if (const auto name = nameBelow(L"\\system32\\drivers\\");
        scope.emptyDrivers && name && name->size() > 4 && EqualNoCase(name->substr(name->size() - 4), L".sys")) {
        // A driver is in scope only when its saved size is 0; when no size was saved it counts as
        // 0.
        return size.value_or(0) == 0 ? std::wstring() : L"a driver file the repairs delete only when empty: " + Quoted(path);
    }
    return refused;
}

// Records without a kind and commands can never be put back, and a tree always can. Any other kind
// can be put back unless its outcome is failed, and a change with no outcome counts as one that
// can.
bool UndoCanPutBack(const JournaledChange& change) {
    const std::wstring kind = FieldText(change.record, "kind");
    if (kind.empty() || kind == L"command") return false;
    if (kind == L"tree" || !change.outcome) return true;
    return FieldText(*change.outcome, "outcome") != L"failed";
}

ManifestReading CheckManifest(std::string_view text, std::wstring_view runId, const UndoScope* scope) {
    ManifestReading reading;
    int number = 0;
    std::size_t start = 0;
    try {
        while (start < text.size()) {
            ++number;
            // Lines end at \n; a \r before it stays in the line that ParseJsonLine receives.
            std::size_t end = text.find('\n', start);
            const bool lastUnended = end == std::string_view::npos;
            if (lastUnended) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            start = end + 1;
            const std::optional<JsonFields> fields = ParseJsonLine(line);
            // Only a last line with no closing newline, and never the first line, may be
            // unparsable. That line is taken as a record cut off while it was being written, and
            // reading stops with cutShort set.
            if (!fields && lastUnended && number > 1) {
                // A record being written when the run ended; the change it guards was never made.
                reading.cutShort = true;
                break;
            }
            // An unparsable line made only of spaces, tabs and \r is reported as empty.
            Require(fields.has_value(), line.find_first_not_of(" \t\r") == std::string_view::npos ? L"an empty line"
                                                                                                 : L"not a JSON object");
            CheckLine(*fields, runId, scope, reading);
            // The change this line added is the only one whose line is still 0, since every
            // earlier change had its line filled in after its own line.
            if (!reading.changes.empty() && reading.changes.back().line == 0) reading.changes.back().line = number;
        }
        Require(reading.version != 0, L"no journal header");
    } catch (const Refused& refused) {
        reading.refusal = L"line " + std::to_wstring(number ? number : 1) + L": " + refused.reason;
    }
    return reading;
}

}  // namespace tarvo::journal
