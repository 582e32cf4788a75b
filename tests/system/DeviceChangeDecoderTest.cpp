// Device-change lines from hand-built broadcast records, and records that end at the edge of readable memory.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "system/DeviceChangeDecoder.h"

using namespace tarvo::system;
using Bytes = std::vector<std::byte>;

namespace {

constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
const std::wstring kNul(1, L'\0');

// A record of `type` (a device interface carries `name`, NUL included when wanted) whose size field gives
// its length unless `size` says otherwise.
Bytes Record(std::uint32_t type, const std::wstring& name = {}, std::optional<std::uint32_t> size = {}) {
    const bool named = type == DBT_DEVTYP_DEVICEINTERFACE;
    Bytes record(named ? kNameOffset + name.size() * sizeof(wchar_t) : sizeof(DEV_BROADCAST_HDR));
    if (named) std::memcpy(record.data() + kNameOffset, name.data(), name.size() * sizeof(wchar_t));
    const std::uint32_t fields[] = {size.value_or(static_cast<std::uint32_t>(record.size())), type};
    std::memcpy(record.data(), fields, sizeof fields);
    return record;
}

}  // namespace

TEST(DeviceChangeLines, DecodeEachEventAndRecord) {
    const std::wstring longest(1023, L'x');  // with its NUL, the largest record
    const struct {
        WPARAM event;
        Bytes record;
        std::size_t count;
        std::wstring last;
    } cases[] = {
        {DBT_DEVICEARRIVAL, Record(DBT_DEVTYP_VOLUME), 3, L"Device Type: DBT_DEVTYP_VOLUME"},
        {DBT_DEVICEARRIVAL, Record(5, L"\\\\?\\USB#VID_0781#1" + kNul), 4, L"Device Name: \\\\?\\USB#VID_0781#1"},
        {DBT_DEVICEARRIVAL, Record(5, longest + kNul), 4, L"Device Name: " + longest},
        {DBT_DEVICEARRIVAL, {}, 2, L"wParam = DBT_DEVICEARRIVAL"},
        {DBT_DEVICEREMOVECOMPLETE, Record(2), 2, L"wParam = DBT_DEVICEREMOVECOMPLETE"},
        {1, {}, 2, L"wParam = unknown = 1"},
        {DBT_DEVICEARRIVAL, Record(2, {}, 11), 3, L"Device record malformed: size = 11"},
        {DBT_DEVICEARRIVAL, Record(5, longest + L"y" + kNul, 2078), 3, L"Device record malformed: size = 2078"},
        {DBT_DEVICEARRIVAL, Record(2, {}, 40), 3, L"Device record malformed: size = 40"},  // beyond the bytes given
        {DBT_DEVICEARRIVAL, Record(5, L"abc"), 4, L"Device Name: "},  // no NUL inside the record
        {DBT_DEVICEARRIVAL, Record(5, L"abc" + kNul, kNameOffset + 6), 4, L"Device Name: "},
    };
    for (const auto& c : cases) {
        const auto lines = DeviceChangeLines(c.event, c.record);
        EXPECT_TRUE(lines.size() == c.count && lines.front() == L"WM_DEVICECHANGE 537" && lines.back() == c.last) << c.last;
    }
}

TEST(DeviceChangeLines, NeverReadPastTheRecord) {
    // The first page readable, the second not: a record placed at the first page's end faults when overrun.
    auto* page = static_cast<std::byte*>(VirtualAlloc(nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD old = 0;
    ASSERT_TRUE(page && VirtualProtect(page + 4096, 4096, PAGE_NOACCESS, &old));
    const auto previous = SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG { std::abort(); });
    const auto atEdge = [&](const Bytes& bytes, std::size_t length) {
        return reinterpret_cast<LPARAM>(std::memcpy(page + 4096 - length, bytes.data(), length));
    };
    const Bytes named = Record(5, L"dev" + kNul);
    EXPECT_EQ(DeviceChangeLines(DBT_DEVICEARRIVAL, atEdge(named, named.size())).back(), L"Device Name: dev");
    for (const std::uint32_t size : {4u, 0xFFFFFFFFu}) {  // only the size field is there
        EXPECT_EQ(DeviceChangeLines(DBT_DEVICEARRIVAL, atEdge(Record(2, {}, size), 4)).size(), 3u);
    }
    EXPECT_EQ(DeviceChangeLines(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(page + 4096)).size(), 2u);
    SetUnhandledExceptionFilter(previous);
    VirtualFree(page, 0, MEM_RELEASE);
}
