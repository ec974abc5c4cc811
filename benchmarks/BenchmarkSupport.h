// What the benchmark programs share: a scratch folder for the files a run
// makes, reached by the engine through the "BENCH" alias; and the goals each
// benchmark is measured against, printed beside its figures with whether
// they are met. A program's main (ZEL_BENCHMARK_MAIN) runs the benchmarks,
// prints the goals and exits with 1 when a benchmark reported an error, so
// that `make bench` fails on it.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"

namespace Bench {

inline constexpr const char* kAlias = "BENCH";

// Installs a system object whose "BENCH" alias names the folder (a path in
// the engine's Windows form) and starts the folder empty; the folder and the
// system object go when this does. Declare it before the objects that use
// the folder, so that they are destroyed first.
class BenchFolder {
public:
    explicit BenchFolder(const char* windowsPath)
    {
        SetExoSystem(&m_system);
        m_system.GetPathAliases().AddAlias(kAlias, windowsPath);
        char path[Zel::kMaxPathBuffer];
        Zel::TranslateWindowsPathChecked(windowsPath, path, sizeof path);
        m_path = path;
        std::filesystem::remove_all(m_path);
    }

    ~BenchFolder()
    {
        std::filesystem::remove_all(m_path);
        SetExoSystem(nullptr);
    }

    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    CExoSystem m_system;
    std::filesystem::path m_path;
};

// ---- Goals ----

// One finished run: its time per iteration in microseconds, on the thread's
// processor clock (which other work on a busy machine does not stretch) and
// on the wall clock, and its counters as printed.
struct Result {
    double cpuMicroseconds = 0.0;
    double realMicroseconds = 0.0;
    std::map<std::string, double> counters;
};

// The runs that ended without an error, by their printed name, such as
// "BM_ServerTick/1000". A benchmark repeated (Repetitions(n) with n > 1) is
// one result, its repetitions' median on each clock, under its name
// without the "/repeats:n": one disturbed repetition moves no verdict.
using Results = std::map<std::string, Result>;

struct Verdict {
    bool met = false;
    // The measured figure the goal is judged by, such as "1.3x".
    std::string figure;
};

// Answers once every run the goal reads has finished.
using GoalCheck = std::function<std::optional<Verdict>(const Results&)>;

struct Goal {
    std::string text;
    GoalCheck check;
};

inline std::vector<Goal>& Goals()
{
    static std::vector<Goal> goals;
    return goals;
}

inline bool& InterleavedRepetitions()
{
    static bool interleaved = false;
    return interleaved;
}

// Runs the program's repetitions in a shuffled order, one benchmark's
// beside another's, so that a goal comparing two benchmarks compares runs
// taken over the same stretch of the machine's load; call it at namespace
// scope, as AddGoals.
inline bool InterleaveRepetitions()
{
    InterleavedRepetitions() = true;
    return true;
}

// Registers the goals of a program; call it at namespace scope, beside the
// benchmarks it judges:
//
//   const bool kGoals = Bench::AddGoals({{"...", Bench::TimeAtMost(...)}});
inline bool AddGoals(std::vector<Goal> goals)
{
    for (Goal& goal : goals) {
        Goals().push_back(std::move(goal));
    }
    return true;
}

inline std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A time in microseconds: whole ones from a hundred up, else three digits.
inline std::string Microseconds(double value)
{
    return Format(value >= 100.0 ? "%.0f us" : "%.3g us", value);
}

inline const Result* FindResult(const Results& results, const std::string& run)
{
    const auto found = results.find(run);
    return found != results.end() ? &found->second : nullptr;
}

// A counter of the run, when the run has finished and has it.
inline std::optional<double> CounterOf(const Results& results, const std::string& run, const std::string& counter)
{
    const Result* const result = FindResult(results, run);
    if (result == nullptr) {
        return std::nullopt;
    }
    const auto found = result->counters.find(counter);
    if (found == result->counters.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The run's processor time per iteration is at most the limit.
inline GoalCheck TimeAtMost(std::string run, double microseconds)
{
    return [run, microseconds](const Results& results) -> std::optional<Verdict> {
        const Result* const result = FindResult(results, run);
        if (result == nullptr) {
            return std::nullopt;
        }
        return Verdict{result->cpuMicroseconds <= microseconds, Microseconds(result->cpuMicroseconds)};
    };
}

// The run's processor time per iteration is at most the limit plus the
// given share of that time (a budget that one last piece of work may
// overrun, the piece being that share of the whole).
inline GoalCheck TimeAtMostPlusShare(std::string run, double microseconds, double share)
{
    return [run, microseconds, share](const Results& results) -> std::optional<Verdict> {
        const Result* const result = FindResult(results, run);
        if (result == nullptr) {
            return std::nullopt;
        }
        const double time = result->cpuMicroseconds;
        return Verdict{time <= microseconds + time * share, Microseconds(time)};
    };
}

// The larger case's time per iteration on the given clock, divided by the
// smaller case's, is at most the factor.
inline GoalCheck TimeRatioWithin(std::string smaller, std::string larger, double factor, double Result::*clock)
{
    return [smaller, larger, factor, clock](const Results& results) -> std::optional<Verdict> {
        const Result* const small = FindResult(results, smaller);
        const Result* const large = FindResult(results, larger);
        if (small == nullptr || large == nullptr) {
            return std::nullopt;
        }
        if (!(small->*clock > 0.0)) {
            return Verdict{false, "no time measured"};
        }
        const double ratio = large->*clock / small->*clock;
        return Verdict{ratio <= factor, Format("%.2fx", ratio)};
    };
}

// On the processor clock.
inline GoalCheck TimeWithin(std::string smaller, std::string larger, double factor)
{
    return TimeRatioWithin(std::move(smaller), std::move(larger), factor, &Result::cpuMicroseconds);
}

// On the wall clock: for work that other threads do, such as the software
// renderer's drawing, which the calling thread's processor clock does not
// see.
inline GoalCheck RealTimeWithin(std::string smaller, std::string larger, double factor)
{
    return TimeRatioWithin(std::move(smaller), std::move(larger), factor, &Result::realMicroseconds);
}

// The counter of the run is at most (or, with atLeast, at least) the limit.
inline GoalCheck CounterBound(std::string run, std::string counter, double limit, bool atLeast, const char* format)
{
    return [=](const Results& results) -> std::optional<Verdict> {
        const std::optional<double> value = CounterOf(results, run, counter);
        if (!value) {
            return std::nullopt;
        }
        return Verdict{atLeast ? *value >= limit : *value <= limit, Format(format, *value)};
    };
}

enum class Better { Lower, Higher };

// A counter of the larger case against the smaller case's: a cost (lower
// is better) grows by at most the factor, a rate (higher is better) falls
// by at most the factor.
inline GoalCheck CounterWithin(std::string smaller, std::string larger, std::string counter, double factor,
                               Better better)
{
    return [=](const Results& results) -> std::optional<Verdict> {
        const std::optional<double> small = CounterOf(results, smaller, counter);
        const std::optional<double> large = CounterOf(results, larger, counter);
        if (!small || !large) {
            return std::nullopt;
        }
        const double numerator = better == Better::Lower ? *large : *small;
        const double denominator = better == Better::Lower ? *small : *large;
        if (!(denominator > 0.0)) {
            return Verdict{false, "nothing measured"};
        }
        const double ratio = numerator / denominator;
        return Verdict{ratio <= factor, Format("%.2fx", ratio)};
    };
}

// The console output, with each goal printed after the last run it reads
// has been printed; and whether any run reported an error.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    // Counters on the run's line, as the library's own main prints them;
    // colours only on a terminal.
    GoalReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                ++m_errors;
                continue;
            }
            // A repeated benchmark is judged by its median, which the
            // library reports after the repetitions.
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) {
                m_results[run.benchmark_name()] = ResultOf(run);
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                benchmark::BenchmarkName name = run.run_name;
                name.repetitions.clear();
                m_results[name.str()] = ResultOf(run);
            }
        }
        PrintReadyGoals();
    }

    void Finalize() override
    {
        PrintReadyGoals();
        for (std::size_t index = 0; index < Goals().size(); ++index) {
            if (!m_printed[index]) {
                Print("goal: %s: not measured (a run it reads was left out or failed)\n", Goals()[index].text);
            }
        }
        if (m_errors > 0) {
            std::fprintf(stderr, "%d benchmark run(s) reported an error\n", m_errors);
        }
        ConsoleReporter::Finalize();
    }

    int Errors() const { return m_errors; }

private:
    static Result ResultOf(const Run& run)
    {
        Result result;
        const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
        result.cpuMicroseconds = run.GetAdjustedCPUTime() / perSecond * 1e6;
        result.realMicroseconds = run.GetAdjustedRealTime() / perSecond * 1e6;
        for (const auto& [name, counter] : run.counters) {
            result.counters[name] = counter.value;
        }
        return result;
    }

    void PrintReadyGoals()
    {
        m_printed.resize(Goals().size(), false);
        for (std::size_t index = 0; index < Goals().size(); ++index) {
            if (m_printed[index]) {
                continue;
            }
            const std::optional<Verdict> verdict = Goals()[index].check(m_results);
            if (!verdict) {
                continue;
            }
            m_printed[index] = true;
            Print(verdict->met ? "goal: %s: met (%s)\n" : "goal: %s: NOT MET (%s)\n", Goals()[index].text,
                  verdict->figure);
        }
    }

    template <typename... Texts>
    void Print(const char* format, const Texts&... texts)
    {
        char line[512];
        std::snprintf(line, sizeof line, format, texts.c_str()...);
        GetOutputStream() << line << std::flush;
    }

    Results m_results;
    std::vector<bool> m_printed;
    int m_errors = 0;
};

// The benchmark library's own main, with the goals reported and the exit
// status 1 when a run reported an error (the library's main answers 0).
inline int RunMain(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (InterleavedRepetitions()) {
        arguments.insert(arguments.begin() + 1, interleave);
    }
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Errors() > 0 ? 1 : 0;
}

} // namespace Bench

#define ZEL_BENCHMARK_MAIN()                                                                                           \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return Bench::RunMain(argc, argv);                                                                             \
    }
