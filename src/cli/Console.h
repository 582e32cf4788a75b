#pragma once
// Standard output and standard error of the command line, a seam so tests read what was printed.
#include <string>
#include <string_view>

namespace tarvo::cli {

class Console {
public:
    virtual ~Console() = default;
    // One line each; the console adds the line break.
    virtual void Out(std::wstring_view line) = 0;
    virtual void Error(std::wstring_view line) = 0;
    // Bytes that are already UTF-8 (the JSON document), written as they are.
    virtual void OutUtf8(const std::string& bytes) = 0;
};

// The process's standard handles: a console window gets UTF-16 through WriteConsoleW, so every
// character shows; a pipe or file gets UTF-8 with CR LF, which fleet tools and PowerShell read.
class StandardConsole final : public Console {
public:
    void Out(std::wstring_view line) override;
    void Error(std::wstring_view line) override;
    void OutUtf8(const std::string& bytes) override;
};

}  // namespace tarvo::cli
