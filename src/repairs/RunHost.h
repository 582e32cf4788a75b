#pragma once
// What the executor needs from the front end that runs it: the options, the log, progress, pauses,
// the question, the program-files folder. The window's repair run implements it over Form1; a
// window-less front end implements it over its arguments and standard output. Every call happens on
// the calling thread, in the order the run makes it; any call may throw, and the executor skips it.
#include <cstdint>
#include <string>

namespace tarvo::repairs {

// The run's pause, after each progress step and where a group asks for one.
inline constexpr std::int32_t kPauseMs = 50;

class RunHost {
public:
    virtual ~RunHost() = default;

    // Option 1 ... 18; read at the moment the run reaches the option's group.
    virtual bool OptionTicked(int option) = 0;
    virtual void AddLogLine(const std::wstring& text) = 0;
    virtual void ProgressStep() = 0;
    virtual void Pause(std::int32_t milliseconds) = 0;
    // True only for Yes.
    virtual bool AskYesNo(const std::wstring& text, const std::wstring& title) = 0;
    // The journal cannot be written (`reason`, the system's text): may the run go on, making changes
    // that cannot be undone? Asked at most once per run, before the first change without a record.
    virtual bool GoOnWithoutJournal(const std::wstring& reason) = 0;
    // The folder the user typed for the program files.
    virtual std::wstring ProgramFilesFolderText() = 0;
    // The run's changes begin (the window disables FIX) and its progress starts at 0.
    virtual void BeginChanges() = 0;
    virtual void ResetProgress() = 0;
};

}  // namespace tarvo::repairs
