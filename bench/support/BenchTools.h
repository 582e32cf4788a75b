#pragma once
// Small helpers the benchmarks share: a millisecond stopwatch and the path of a program built beside
// the running benchmark.
#include <chrono>
#include <string>

namespace tarvo::bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// `fileName` in the folder of the running executable.
std::wstring BesideThisProgram(const wchar_t* fileName);

}  // namespace tarvo::bench
