#include "support/SideBySide.h"

#include <algorithm>
#include <cstdio>

namespace tarvo::bench {

Summary Summarize(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    return {samples.front(), median, samples.back()};
}

void RunInTurns(Side& a, Side& b, int warmUp, int rounds) {
    for (int i = 0; i < warmUp; ++i) {
        a.measure();
        b.measure();
    }
    for (int i = 0; i < rounds; ++i) {
        a.samples.push_back(a.measure());
        b.samples.push_back(b.measure());
    }
}

void PrintSide(const Side& side, const char* unit) {
    const Summary s = Summarize(side.samples);
    std::printf("%-44s min %9.2f  median %9.2f  max %9.2f %s  (%zu rounds)\n", side.name.c_str(), s.min, s.median, s.max,
                unit, side.samples.size());
}

void PrintComparison(const Side& a, const Side& b, const char* unit, double target) {
    PrintSide(a, unit);
    PrintSide(b, unit);
    const double ratio = Summarize(a.samples).median / Summarize(b.samples).median;
    std::printf("ratio of medians %s / %s: %.2f x (target at most %.2f x): %s\n", a.name.c_str(), b.name.c_str(), ratio,
                target, ratio <= target ? "met" : "NOT met");
}

}  // namespace tarvo::bench
