#include "support/SideBySide.h"

#include <algorithm>
#include <cstdio>

namespace tarvo::bench {

Summary Summarize(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    return {samples.front(), median, samples.back(), samples[n / 4], samples[(3 * n) / 4 < n ? (3 * n) / 4 : n - 1]};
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

namespace {

std::vector<double> PairedRatios(const Side& a, const Side& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.samples.size() && i < b.samples.size(); ++i) {
        if (b.samples[i] > 0) ratios.push_back(a.samples[i] / b.samples[i]);
    }
    return ratios;
}

}  // namespace

void PrintComparison(const Side& a, const Side& b, const char* unit, double target) {
    PrintSide(a, unit);
    PrintSide(b, unit);
    const double ofMedians = Summarize(a.samples).median / Summarize(b.samples).median;
    // Each round's A and B ran back to back, so the ratio of a round is little moved by a slow spell of a
    // shared machine; the median of those ratios is what the target is judged on.
    const Summary paired = Summarize(PairedRatios(a, b));
    std::printf("ratio %s / %s: paired median %.2f x (middle half %.2f to %.2f), of medians %.2f x; target at most %.2f x: %s\n",
                a.name.c_str(), b.name.c_str(), paired.median, paired.lowerQuartile, paired.upperQuartile, ofMedians, target,
                paired.median <= target ? "met" : "NOT met");
}

}  // namespace tarvo::bench
