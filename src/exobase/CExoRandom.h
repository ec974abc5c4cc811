// The engine's random generator: a combined four-component Tausworthe
// generator, seeded once, as it is made, from an entropy pool stirred with
// the high-resolution counter and the system information record. The base
// system object owns the one generator; it is used on the main thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class CExoRandomInternal {
public:
    static constexpr int kComponentCount = 4;
    static constexpr int kPoolSize = 128;
    // Bytes drawn from the pool to make the four seed words.
    static constexpr int kSeedSize = 16;

    using Words = std::array<std::uint32_t, kComponentCount>;

    // The default states, an unseeded generator and a zero-filled pool.
    CExoRandomInternal();

    // Writes the bytes into the pool at its position, continuing at the
    // pool's start past its end, and advances the position.
    void StirPool(const void* data, std::size_t size);
    // Fills out with count bytes (1 to kPoolSize) folded from the pool, none
    // of them zero, and writes them back into the pool. Steps the generator
    // once for each zero byte it replaces.
    void DrawFromPool(std::uint8_t* out, int count);
    // Seeds with four little-endian words drawn from the pool.
    void SeedFromPool();
    // A component takes its word only when the word is greater than 2 to the
    // power k - s; otherwise it keeps its state. Then steps all components once.
    void Seed(const Words& words);

    // Steps all four components and returns the XOR of their states.
    std::uint32_t NextUInt32();

    bool IsSeeded() const { return m_seeded; }
    const Words& GetState() const { return m_state; }

private:
    Words m_state;
    Words m_masks;
    std::array<int, kComponentCount> m_rightShifts;
    bool m_seeded = false;
    std::array<std::uint8_t, kPoolSize> m_pool{};
    std::uint16_t m_poolPosition = 0;
};

class CExoRandom {
public:
    // Makes the generator and seeds it from the device's entropy.
    CExoRandom();
    ~CExoRandom();
    CExoRandom(const CExoRandom&) = delete;
    CExoRandom& operator=(const CExoRandom&) = delete;

    std::uint32_t NextUInt32();

private:
    std::unique_ptr<CExoRandomInternal> m_internal;
};
