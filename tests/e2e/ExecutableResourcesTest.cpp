// The records Windows reads from the programs before they run: version and manifest.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TarvoVersion.h"
#include "host/AppIdentity.h"

namespace {

std::wstring ProgramPath(const wchar_t* name) { return tarvo::host::ExecutableFolder() + L"\\" + name; }

// The program's manifest resource as text ("" when it has none).
std::string Manifest(const wchar_t* name) {
    const HMODULE image = LoadLibraryExW(ProgramPath(name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    const HRSRC resource = image ? FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) : nullptr;  // RT_MANIFEST
    std::string manifest;
    if (resource) manifest.assign(static_cast<const char*>(LockResource(LoadResource(image, resource))), SizeofResource(image, resource));
    if (image) FreeLibrary(image);
    return manifest;
}

// The file's version record (empty when it has none) and one of its texts.
std::vector<BYTE> VersionRecord(const std::wstring& path) {
    DWORD ignored = 0;
    std::vector<BYTE> data(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    const DWORD size = static_cast<DWORD>(data.size());
    if (size > 0 && !GetFileVersionInfoW(path.c_str(), 0, size, data.data())) data.clear();
    return data;
}

std::wstring VersionText(const std::vector<BYTE>& record, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(record.data(), path.c_str(), &value, &length) || !value) return L"<missing>";
    return static_cast<const wchar_t*>(value);
}

}  // namespace

// 64-bit images (a 64-bit process sees the real system32\drivers folder and the 64-bit registry view) with
// the one version: the window program asks for the highest rights available, the console program (its
// output reaches the caller's console or pipe) runs as its caller.
TEST(ExecutableResources, BothProgramsAre64BitImagesOfTheirSubsystemAndRightsAndCarryTheOneVersion) {
    const std::string narrow = TARVO_VERSION_STRING;
    const std::wstring version(narrow.begin(), narrow.end());
    const struct {
        const wchar_t* file;
        const wchar_t* description;
        const wchar_t* internalName;
        WORD subsystem;
        const char* level;
    } programs[] = {{L"Tarvo USB Repair.exe", L"Fix Registry", L"Tarvo USB Repair", IMAGE_SUBSYSTEM_WINDOWS_GUI,
                     "level=\"highestAvailable\""},
                    {L"tarvo-repair.exe", L"Fix Registry (command line)", L"tarvo-repair", IMAGE_SUBSYSTEM_WINDOWS_CUI,
                     "level=\"asInvoker\""}};
    for (const auto& program : programs) {
        SCOPED_TRACE(program.internalName);
        const std::vector<BYTE> record = VersionRecord(ProgramPath(program.file));
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(VersionText(record, L"FileDescription"), program.description);
        EXPECT_EQ(VersionText(record, L"FileVersion"), version);
        EXPECT_EQ(VersionText(record, L"ProductVersion"), version);
        EXPECT_EQ(VersionText(record, L"ProductName"), L"Tarvo Fix Registry");
        EXPECT_EQ(VersionText(record, L"InternalName"), program.internalName);
        EXPECT_EQ(VersionText(record, L"OriginalFilename"), program.file);
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT size = 0;
        ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
        ASSERT_GE(size, sizeof *fixed);
        const DWORD high = MAKELONG(TARVO_VERSION_MINOR, TARVO_VERSION_MAJOR);
        const DWORD low = MAKELONG(TARVO_VERSION_TWEAK, TARVO_VERSION_PATCH);
        EXPECT_EQ(std::vector<DWORD>({fixed->dwFileVersionMS, fixed->dwFileVersionLS, fixed->dwProductVersionMS,
                                      fixed->dwProductVersionLS}),
                  std::vector<DWORD>({high, low, high, low}));

        std::ifstream file(ProgramPath(program.file).c_str(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        ASSERT_GT(bytes.size(), sizeof(IMAGE_DOS_HEADER));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
        ASSERT_LE(static_cast<std::size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS64), bytes.size());
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(bytes.data() + dos->e_lfanew);
        EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
        EXPECT_EQ(nt->OptionalHeader.Subsystem, program.subsystem);
        const std::string manifest = Manifest(program.file);
        EXPECT_NE(manifest.find(program.level), std::string::npos);
        if (program.subsystem != IMAGE_SUBSYSTEM_WINDOWS_GUI) continue;
        // The window program's identity, then the common controls 6 and DPI awareness Windows binds and
        // honours (a wrong token stops it starting).
        for (const char* expected : {"version=\"" TARVO_VERSION_STRING "\"", "processorArchitecture=\"*\"",
                                     "name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                                     "publicKeyToken=\"6595b64144ccf1df\"", "language=\"*\"", "uiAccess=\"false\"",
                                     "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", ">true</dpiAware>"}) {
            EXPECT_NE(manifest.find(expected), std::string::npos) << expected;
        }
    }
}
