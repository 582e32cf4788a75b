// Device-change lines from hand-built broadcast records, and records that end at the edge of readable memory;
// then the monitor on a window of its own: lines for each device change until it stops, every message passed
// on, and a registration the platform refuses reported once.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "host/AppIdentity.h"
#include "support/RecordingMessageBoxes.h"
#include "support/WindowTexts.h"
#include "system/DeviceChangeDecoder.h"
#include "system/DeviceChangeMonitor.h"

using namespace tarvo;
using namespace tarvo::system;
using Bytes = std::vector<std::byte>;
using Lines = std::vector<std::wstring>;

// Each event and device type line is its platform name: "wParam = DBT_DEVICEARRIVAL".
#define EVENT_LINE(code) {code, L"wParam = " #code}
#define TYPE_LINE(type) {type, L"Device Type: " #type}

namespace {

constexpr std::size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
const std::wstring kNul(1, L'\0');
const std::wstring kHeader = L"WM_DEVICECHANGE 537";
const std::wstring kArrival = L"wParam = DBT_DEVICEARRIVAL";
const std::wstring kInterface = L"Device Type: DBT_DEVTYP_DEVICEINTERFACE";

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

TEST(DeviceChangeLines, NameEveryEventAndDeviceType) {
    const std::pair<WPARAM, std::wstring> events[] = {
        EVENT_LINE(DBT_DEVNODES_CHANGED),       EVENT_LINE(DBT_QUERYCHANGECONFIG),   EVENT_LINE(DBT_CONFIGCHANGED),
        EVENT_LINE(DBT_CONFIGCHANGECANCELED),   EVENT_LINE(DBT_DEVICEARRIVAL),       EVENT_LINE(DBT_DEVICEQUERYREMOVE),
        EVENT_LINE(DBT_DEVICEQUERYREMOVEFAILED), EVENT_LINE(DBT_DEVICEREMOVEPENDING), EVENT_LINE(DBT_DEVICEREMOVECOMPLETE),
        EVENT_LINE(DBT_DEVICETYPESPECIFIC),     EVENT_LINE(DBT_CUSTOMEVENT),         EVENT_LINE(DBT_USERDEFINED),
        {1, L"wParam = unknown = 1"},           {0x8007, L"wParam = unknown = 32775"}};
    for (const auto& [event, line] : events) EXPECT_EQ(DeviceChangeLines(event, Bytes{}), (Lines{kHeader, line}));

    const std::pair<std::uint32_t, std::wstring> types[] = {
        TYPE_LINE(DBT_DEVTYP_OEM),  TYPE_LINE(DBT_DEVTYP_DEVNODE), TYPE_LINE(DBT_DEVTYP_VOLUME),
        TYPE_LINE(DBT_DEVTYP_PORT), TYPE_LINE(DBT_DEVTYP_NET),     TYPE_LINE(DBT_DEVTYP_HANDLE),
        {7, L"Device Type unknown: 7"}, {0xFFFFFFFF, L"Device Type unknown: 4294967295"}};
    for (const auto& [type, line] : types) {
        EXPECT_EQ(DeviceChangeLines(DBT_DEVICEARRIVAL, Record(type)), (Lines{kHeader, kArrival, line}));
    }
}

TEST(DeviceChangeLines, ReadOnlyAnArrivalsRecordAndOnlyAsFarAsItsSize) {
    const std::wstring longest(1023, L'x');  // with its NUL, the largest record
    const struct {
        WPARAM event;
        Bytes record;
        Lines after;  // the lines after the header and the event's
    } cases[] = {
        {DBT_DEVICEARRIVAL, Record(5, L"\\\\?\\USB#VID_0781#1" + kNul), {kInterface, L"Device Name: \\\\?\\USB#VID_0781#1"}},
        {DBT_DEVICEARRIVAL, Record(5, longest + kNul), {kInterface, L"Device Name: " + longest}},
        {DBT_DEVICEARRIVAL, {}, {}},
        {DBT_DEVICEREMOVECOMPLETE, Record(2), {}},
        {DBT_DEVICEARRIVAL, Record(2, {}, 11), {L"Device record malformed: size = 11"}},
        {DBT_DEVICEARRIVAL, Record(5, longest + L"y" + kNul, 2078), {L"Device record malformed: size = 2078"}},
        {DBT_DEVICEARRIVAL, Record(2, {}, 40), {L"Device record malformed: size = 40"}},  // beyond the bytes given
        {DBT_DEVICEARRIVAL, Record(5, L"abc"), {kInterface, L"Device Name: "}},       // no NUL inside the record
        {DBT_DEVICEARRIVAL, Record(5, L"abc" + kNul, kNameOffset + 6), {kInterface, L"Device Name: "}},
        {DBT_DEVICEARRIVAL, Record(5, L"abc" + kNul, 12), {kInterface, L"Device Name: "}},  // ends before the name
    };
    for (const auto& c : cases) {
        Lines expected{kHeader, DeviceChangeLines(c.event, Bytes{}).back()};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(DeviceChangeLines(c.event, c.record), expected);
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
    EXPECT_EQ(DeviceChangeLines(DBT_DEVICEARRIVAL, atEdge(named, named.size())),
              (Lines{kHeader, kArrival, kInterface, L"Device Name: dev"}));
    for (const std::uint32_t size : {4u, 0xFFFFFFFFu}) {  // only the size field is there
        EXPECT_EQ(DeviceChangeLines(DBT_DEVICEARRIVAL, atEdge(Record(2, {}, size), 4)).back(),
                  L"Device record malformed: size = " + std::to_wstring(size));
    }
    EXPECT_EQ(DeviceChangeLines(DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(page + 4096)).size(), 2u);
    EXPECT_EQ(DeviceChangeLines(DBT_DEVICEARRIVAL, LPARAM{0}), (Lines{kHeader, kArrival}));
    SetUnhandledExceptionFilter(previous);
    VirtualFree(page, 0, MEM_RELEASE);
}

TEST(DeviceChangeMonitor, LogsEachDeviceChangeUntilItStopsAndPassesEveryMessageOn) {
    tarvo::testing::RecordingMessageBoxes boxes;
    const host::UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    std::vector<std::wstring> lines;
    DeviceChangeMonitor monitor;
    monitor.Start(window.Get(), boxes, [&](const std::wstring& line) { lines.push_back(line); });
    EXPECT_TRUE(monitor.Registered() && boxes.Boxes().empty());
    host::UniqueDeviceNotify second;
    EXPECT_TRUE(RegisterForDeviceChanges(window.Get(), second, boxes) && second);
    SendMessageW(window.Get(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    SetWindowTextW(window.Get(), L"passed on");
    monitor.Stop();
    EXPECT_FALSE(monitor.Registered());
    SendMessageW(window.Get(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"WM_DEVICECHANGE 537", L"wParam = DBT_DEVNODES_CHANGED"}));
    EXPECT_EQ(tarvo::testing::WindowText(window.Get()), L"passed on");
}

TEST(DeviceChangeMonitor, AFailedRegistrationShowsItsError) {
    tarvo::testing::RecordingMessageBoxes boxes;
    host::UniqueDeviceNotify notification;
    const HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(RegisterForDeviceChanges(gone, notification, boxes) || notification);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::wstring prefix = L"RegisterDeviceNotification failed: ";  // then the platform's error number
    EXPECT_TRUE(boxes.Boxes()[0].text.starts_with(prefix) && std::stoul(boxes.Boxes()[0].text.substr(prefix.size())) != 0);
    EXPECT_TRUE(boxes.Boxes()[0].title == host::ApplicationTitle() && boxes.Boxes()[0].style == MB_OK);
}
