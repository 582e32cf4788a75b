#pragma once
// Two sides of a benchmark measured in turns: a warm-up of each, then rounds of A then B, so a slow
// spell of the machine falls on both. Prints min/median/max of each side and the ratio A / B: the
// median of the rounds' own ratios (judged against the target) and the ratio of the two medians.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::bench {

struct Summary {
    double min = 0;
    double median = 0;
    double max = 0;
    double lowerQuartile = 0;
    double upperQuartile = 0;
};

Summary Summarize(std::vector<double> samples);

struct Side {
    Side(std::string sideName, std::function<double()> measureOnce = {})
        : name(std::move(sideName)), measure(std::move(measureOnce)) {}

    std::string name;
    std::function<double()> measure;  // one sample per call, in the unit the caller prints
    std::vector<double> samples;
};

// Runs `warmUp` unrecorded calls of each side, then `rounds` recorded calls of A and B in turns.
void RunInTurns(Side& a, Side& b, int warmUp, int rounds);

// "name  min  median  max" in `unit`.
void PrintSide(const Side& side, const char* unit);
// Both sides, then the ratio A / B, paired round by round and of medians; the paired median is judged.
void PrintComparison(const Side& a, const Side& b, const char* unit, double target);

}  // namespace tarvo::bench
