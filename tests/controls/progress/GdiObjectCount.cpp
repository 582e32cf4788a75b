#include "GdiObjectCount.h"

#include <windows.h>
#include <winternl.h>

#include <cstdint>

namespace tarvo::testing {

namespace {

struct GdiHandleEntry {  // 24 bytes on x64, as Windows and Wine lay it out
    std::uint64_t object;
    std::uint32_t owner;
    std::uint16_t unique;
    std::uint8_t type;  // 0 for a free entry
    std::uint8_t flags;
    std::uint64_t user;
};
static_assert(sizeof(GdiHandleEntry) == 24);

constexpr std::size_t kGdiSharedHandleTableOffset = 0xF8;  // in the x64 PEB
constexpr int kGdiHandleCount = 0x10000;

using QueryInformationProcess = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

long CountTableEntries() {
    const auto query = reinterpret_cast<QueryInformationProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return -1;
    const auto* peb = reinterpret_cast<const std::uint8_t*>(basic.PebBaseAddress);
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + kGdiSharedHandleTableOffset);
    if (!table) return -1;
    long count = 0;
    for (int i = 0; i < kGdiHandleCount; ++i) count += table[i].type != 0;
    return count;
}

}  // namespace

long GdiObjectCount() {
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    return reported != 0 ? static_cast<long>(reported) : CountTableEntries();
}

}  // namespace tarvo::testing
