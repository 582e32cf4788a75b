// The records Windows reads from Tarvo USB Repair.exe before the window exists: version and manifest.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "host/AppIdentity.h"

namespace {

std::wstring ProgramPath() { return tarvo::host::ExecutableFolder() + L"\\Tarvo USB Repair.exe"; }

class VersionRecord {
public:
    VersionRecord() {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(ProgramPath().c_str(), &ignored);
        data_.resize(size);
        ok_ = size > 0 && GetFileVersionInfoW(ProgramPath().c_str(), 0, size, data_.data());
    }
    bool Ok() const { return ok_; }
    std::wstring Text(const wchar_t* name) const {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(data_.data(), path.c_str(), &value, &length) || !value) return L"<missing>";
        return static_cast<const wchar_t*>(value);
    }
    VS_FIXEDFILEINFO Fixed() const {
        void* value = nullptr;
        UINT length = 0;
        VerQueryValueW(data_.data(), L"\\", &value, &length);
        return length >= sizeof(VS_FIXEDFILEINFO) ? *static_cast<const VS_FIXEDFILEINFO*>(value) : VS_FIXEDFILEINFO{};
    }

private:
    std::vector<unsigned char> data_;
    bool ok_ = false;
};

}  // namespace

TEST(ExecutableResources, VersionRecordHasEveryField) {
    VersionRecord version;
    ASSERT_TRUE(version.Ok());
    EXPECT_EQ(version.Text(L"FileDescription"), L"Fix Registry");
    EXPECT_EQ(version.Text(L"FileVersion"), L"1.00.0002");
    EXPECT_EQ(version.Text(L"ProductVersion"), L"1.00.0002");
    EXPECT_EQ(version.Text(L"ProductName"), L"Tarvo Fix Registry");
    EXPECT_EQ(version.Text(L"InternalName"), L"Tarvo USB Repair");
    EXPECT_EQ(version.Text(L"OriginalFilename"), L"Tarvo USB Repair.exe");
    const VS_FIXEDFILEINFO fixed = version.Fixed();
    EXPECT_EQ(fixed.dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed.dwFileVersionLS, MAKELONG(2, 0));
    EXPECT_EQ(fixed.dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed.dwProductVersionLS, MAKELONG(2, 0));
}

TEST(ExecutableResources, ManifestAsksForCommonControls6AdminRightsAndDpiAwareness) {
    const HMODULE image = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(image);
    const HRSRC resource = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_TRUE(resource);
    const HGLOBAL loaded = LoadResource(image, resource);
    const std::string manifest(static_cast<const char*>(LockResource(loaded)), SizeofResource(image, resource));
    for (const char* expected : {"name=\"Microsoft.Windows.TARVOTOOLS\"", "version=\"1.0.0.2\"", "processorArchitecture=\"*\"",
                                 "<description>TARVO TOOLS</description>", "name=\"Microsoft.Windows.Common-Controls\"",
                                 "version=\"6.0.0.0\"", "publicKeyToken=\"6595b64144ccf1df\"", "language=\"*\"",
                                 "level=\"highestAvailable\"", "uiAccess=\"false\"", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                                 ">true</dpiAware>"}) {
        EXPECT_NE(manifest.find(expected), std::string::npos) << expected;
    }
    FreeLibrary(image);
}

TEST(ExecutableResources, TheProgramIsA64BitImage) {
    // A 64-bit process sees the real system32\drivers folder and the 64-bit registry view.
    DWORD binaryType = 0;
    ASSERT_TRUE(GetBinaryTypeW(ProgramPath().c_str(), &binaryType));
    EXPECT_EQ(binaryType, static_cast<DWORD>(SCS_64BIT_BINARY));
}
