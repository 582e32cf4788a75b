#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it afterwards.
#include <cstddef>
#include <string>

namespace tarvo::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing backslash.
    const std::wstring& Path() const { return path_; }
    // Creates a subfolder (and its parents) and returns its full path.
    std::wstring MakeFolder(const std::wstring& relative) const;
    // Creates (or replaces) a file of `size` bytes with the given attributes; returns its full path.
    std::wstring MakeFile(const std::wstring& relative, std::size_t size, unsigned long attributes = 0x80) const;
    bool Exists(const std::wstring& relative) const;

private:
    std::wstring path_;
};

}  // namespace tarvo::testing
