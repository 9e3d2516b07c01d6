#pragma once
// Goals a benchmark program checks its figures against: each benchmark records its measured
// value beside the goal, and the program prints every goal, met or not, after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace benchsupport {

struct GoalRecord {
    std::string what;
    double measured = 0;
    double limit = 0;
    std::string unit;
};

inline std::vector<GoalRecord>& GoalRecords() {
    static std::vector<GoalRecord> records;
    return records;
}

// The goal is measured <= limit. A benchmark runs more than once; its last figure stands.
inline void Goal(const std::string& what, double measured, double limit, const std::string& unit) {
    for (auto& record : GoalRecords())
        if (record.what == what) {
            record.measured = measured, record.limit = limit, record.unit = unit;
            return;
        }
    GoalRecords().push_back({what, measured, limit, unit});
}

inline void PrintGoals() {
    if (GoalRecords().empty()) return;
    std::printf("\n%-64s %12s %12s  %s\n", "goal", "measured", "limit", "met");
    for (const auto& r : GoalRecords())
        std::printf("%-64s %10.3f %-1s %10.3f %-1s  %s\n", r.what.c_str(), r.measured,
                    r.unit.c_str(), r.limit, r.unit.c_str(),
                    r.measured <= r.limit ? "met" : "NOT MET");
    std::fflush(stdout);
}

}  // namespace benchsupport

// BENCHMARK_MAIN, then the goals.
#define BENCHMARK_MAIN_WITH_GOALS()                                       \
    int main(int argc, char** argv) {                                     \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        benchsupport::PrintGoals();                                       \
        return 0;                                                         \
    }
