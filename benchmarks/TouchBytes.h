// The plain reference the field-file benchmarks measure their readers
// against: one pass over a file's bytes, summing them as 32-bit words, so
// that a reader's time reads as a factor of what merely touching its input
// costs on the same machine in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Bench {

inline void TouchBytes(benchmark::State& state, const std::vector<char>& bytes)
{
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (std::size_t at = 0; at + sizeof(sum) <= bytes.size(); at += sizeof(sum)) {
            std::uint32_t word = 0;
            std::memcpy(&word, bytes.data() + at, sizeof(word));
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

} // namespace Bench
