// Device-change lines from hand-built broadcast records, and the copy of a record that ends at the edge
// of readable memory.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "system/DeviceChangeDecoder.h"

using namespace tarvo::system;
using Bytes = std::vector<std::byte>;
using Lines = std::vector<std::wstring>;

namespace {

constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);

void PutUInt32(Bytes& record, std::size_t offset, std::uint32_t value) { std::memcpy(&record[offset], &value, 4); }

// A record of `type` whose size field says how many bytes it has; a device interface carries `name`
// (a NUL added when `terminated`) after its class identifier.
Bytes Record(std::uint32_t type, const std::wstring& name = {}, bool terminated = true) {
    Bytes record(type == DBT_DEVTYP_DEVICEINTERFACE ? kNameOffset : sizeof(DEV_BROADCAST_HDR));
    const std::wstring field = terminated ? name + L'\0' : name;
    if (type == DBT_DEVTYP_DEVICEINTERFACE) {
        const auto* chars = reinterpret_cast<const std::byte*>(field.data());
        record.insert(record.end(), chars, chars + field.size() * sizeof(wchar_t));
    }
    PutUInt32(record, 0, static_cast<std::uint32_t>(record.size()));
    PutUInt32(record, 4, type);
    return record;
}

Bytes WithSizeField(Bytes record, std::uint32_t size) {
    PutUInt32(record, 0, size);
    return record;
}

const std::wstring kArrival = L"wParam = DBT_DEVICEARRIVAL";
const std::wstring kFirst = L"WM_DEVICECHANGE 537";

}  // namespace

TEST(DeviceChangeLines, DecodeEachEventAndRecord) {
    const std::wstring path = L"\\\\?\\USB#VID_0781&PID_5567#1234#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
    const std::wstring longest(1023, L'x');
    const struct {
        WPARAM event;
        Bytes record;
        Lines expected;
    } cases[] = {
        {DBT_DEVICEARRIVAL, Record(DBT_DEVTYP_VOLUME), {kFirst, kArrival, L"Device Type: DBT_DEVTYP_VOLUME"}},
        {DBT_DEVICEARRIVAL, Record(DBT_DEVTYP_DEVICEINTERFACE, path),
         {kFirst, kArrival, L"Device Type: DBT_DEVTYP_DEVICEINTERFACE", L"Device Name: " + path}},
        {DBT_DEVICEREMOVECOMPLETE, Record(DBT_DEVTYP_VOLUME), {kFirst, L"wParam = DBT_DEVICEREMOVECOMPLETE"}},
        {1, {}, {kFirst, L"wParam = unknown = 1"}},
        {0xFFFF, {}, {kFirst, L"wParam = DBT_USERDEFINED"}},
        {DBT_DEVICEARRIVAL, {}, {kFirst, kArrival}},
        {DBT_DEVICEARRIVAL, Record(7), {kFirst, kArrival, L"Device Type unknown: 7"}},
        // The largest record: a name of 1023 characters and its NUL.
        {DBT_DEVICEARRIVAL, Record(DBT_DEVTYP_DEVICEINTERFACE, longest),
         {kFirst, kArrival, L"Device Type: DBT_DEVTYP_DEVICEINTERFACE", L"Device Name: " + longest}},
        // Sizes no record has, or more than was copied.
        {DBT_DEVICEARRIVAL, WithSizeField(Record(DBT_DEVTYP_VOLUME), 11), {kFirst, kArrival, L"Device record malformed: size = 11"}},
        {DBT_DEVICEARRIVAL, WithSizeField(Record(DBT_DEVTYP_DEVICEINTERFACE, longest + L"y"), kLargestBroadcastRecord + 2),
         {kFirst, kArrival, L"Device record malformed: size = 2078"}},
        {DBT_DEVICEARRIVAL, WithSizeField(Record(DBT_DEVTYP_VOLUME), 40), {kFirst, kArrival, L"Device record malformed: size = 40"}},
        {DBT_DEVICEARRIVAL, Bytes(3), {kFirst, kArrival, L"Device record malformed: size = 3"}},
        // A name without its NUL inside the record, also where a NUL follows beyond the size field.
        {DBT_DEVICEARRIVAL, Record(DBT_DEVTYP_DEVICEINTERFACE, L"abc", false),
         {kFirst, kArrival, L"Device Type: DBT_DEVTYP_DEVICEINTERFACE", L"Device Name: "}},
        {DBT_DEVICEARRIVAL, WithSizeField(Record(DBT_DEVTYP_DEVICEINTERFACE, L"abc"), kNameOffset + 6),
         {kFirst, kArrival, L"Device Type: DBT_DEVTYP_DEVICEINTERFACE", L"Device Name: "}},
        {DBT_DEVICEARRIVAL, WithSizeField(Record(DBT_DEVTYP_DEVICEINTERFACE, L"abc"), 12),
         {kFirst, kArrival, L"Device Type: DBT_DEVTYP_DEVICEINTERFACE", L"Device Name: "}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceChangeLines(c.event, c.record), c.expected) << c.event << " " << c.record.size();
    }
}

namespace {

// Two pages: the first readable, the second not, so a read past `bytes` placed at the end of the first
// page faults.
class PageEdge {
public:
    PageEdge() {
        memory_ = static_cast<std::byte*>(VirtualAlloc(nullptr, 2 * kPage, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        if (memory_ && !VirtualProtect(memory_ + kPage, kPage, PAGE_NOACCESS, &old)) memory_ = nullptr;
    }
    ~PageEdge() {
        if (memory_) VirtualFree(memory_, 0, MEM_RELEASE);
    }
    explicit operator bool() const { return memory_ != nullptr; }
    LPARAM Place(const Bytes& bytes) {
        std::byte* at = memory_ + kPage - bytes.size();
        std::memcpy(at, bytes.data(), bytes.size());
        return reinterpret_cast<LPARAM>(at);
    }
    LPARAM Unreadable() const { return reinterpret_cast<LPARAM>(memory_ + kPage); }

private:
    static constexpr std::size_t kPage = 4096;
    std::byte* memory_ = nullptr;
};

}  // namespace

TEST(DeviceChangeLines, ReadOnlyTheBytesTheSizeFieldGives) {
    PageEdge edge;
    ASSERT_TRUE(edge);
    // A read past a record ends the test program at once, with a message, rather than in a debugger.
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG {
        std::fputs("DeviceChangeLines read past the end of a broadcast record\n", stderr);
        std::fflush(stderr);
        ExitProcess(3);
    });
    const Lines named = DeviceChangeLines(DBT_DEVICEARRIVAL, edge.Place(Record(DBT_DEVTYP_DEVICEINTERFACE, L"dev")));
    ASSERT_EQ(named.size(), 4u);
    EXPECT_EQ(named[3], L"Device Name: dev");
    // Only the size field is readable: a size below the header's or above the largest record's is not followed.
    for (const std::uint32_t size : {4u, 0xFFFFFFFFu}) {
        Bytes field(4);
        PutUInt32(field, 0, size);
        EXPECT_EQ(DeviceChangeLines(DBT_DEVICEARRIVAL, edge.Place(field)).back(),
                  L"Device record malformed: size = " + std::to_wstring(size));
    }
    // Events other than an arrival never touch lParam.
    EXPECT_EQ(DeviceChangeLines(DBT_DEVICEREMOVECOMPLETE, edge.Unreadable()).size(), 2u);
    EXPECT_EQ(DeviceChangeLines(DBT_DEVICEARRIVAL, LPARAM{0}).size(), 2u);
    SetUnhandledExceptionFilter(previous);
}
