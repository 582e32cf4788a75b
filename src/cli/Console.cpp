#include "cli/Console.h"

#include <windows.h>

#include "host/TextCodec.h"

namespace tarvo::cli {

namespace {

void WriteBytes(HANDLE handle, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return;  // closed pipe
        done += written;
    }
}

void WriteLine(DWORD which, std::wstring_view line) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    std::wstring text(line);
    text += L"\r\n";
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    WriteBytes(handle, host::ToUtf8(text));
}

}  // namespace

void StandardConsole::Out(std::wstring_view line) { WriteLine(STD_OUTPUT_HANDLE, line); }
void StandardConsole::Error(std::wstring_view line) { WriteLine(STD_ERROR_HANDLE, line); }

void StandardConsole::OutUtf8(const std::string& bytes) {
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16; convert back so non-ASCII text is not garbled.
        const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
        if (length > 0) MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
        DWORD written = 0;
        WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    WriteBytes(handle, bytes);
}

}  // namespace tarvo::cli
