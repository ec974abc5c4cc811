#include "exobase/CExoRandom.h"

#include <algorithm>

#include "platform/win32/KernelServices.h"

namespace {

using Words = CExoRandomInternal::Words;
using Parameters = std::array<int, CExoRandomInternal::kComponentCount>;

// The states before seeding.
constexpr Words kDefaultStates = {0x1745D12D, 0x249248ED, 0x333332F9, 0x383EF9FA};
// Each component's word length k, feedback shift q and step s.
constexpr Parameters kWordBits = {31, 29, 28, 25};
constexpr Parameters kFeedbackShifts = {6, 2, 13, 3};
constexpr Parameters kStepShifts = {20, 12, 7, 15};

// Drawing folds the pool onto the bytes drawn only when at least two whole
// blocks of that size fit in it.
constexpr int kLargestFoldedDraw = CExoRandomInternal::kPoolSize / 2;
// A zero byte drawn is replaced by 1 to kZeroReplacementRange.
constexpr std::uint32_t kZeroReplacementRange = 250;

// The system information record stirred into the pool.
constexpr std::size_t kSystemInformationSize = 48;
static_assert(sizeof(SYSTEM_INFO) == kSystemInformationSize);

constexpr std::uint32_t kAllBits = 0xFFFFFFFF;
constexpr int kBitsPerWord = 32;
constexpr int kBitsPerByte = 8;

std::uint32_t ReadLittleEndian(const std::uint8_t* bytes)
{
    std::uint32_t word = 0;
    for (int i = sizeof word - 1; i >= 0; --i) {
        word = (word << kBitsPerByte) | bytes[i];
    }
    return word;
}

} // namespace

CExoRandomInternal::CExoRandomInternal() : m_state(kDefaultStates)
{
    for (int j = 0; j < kComponentCount; ++j) {
        m_masks[j] = kAllBits << (kBitsPerWord - kWordBits[j]);
        m_rightShifts[j] = kWordBits[j] - kStepShifts[j];
    }
}

void CExoRandomInternal::StirPool(const void* data, std::size_t size)
{
    const auto* const bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        m_pool[(m_poolPosition + i) % kPoolSize] = bytes[i];
    }
    m_poolPosition = static_cast<std::uint16_t>((m_poolPosition + size) % kPoolSize);
}

void CExoRandomInternal::DrawFromPool(std::uint8_t* out, int count)
{
    count = std::clamp(count, 1, kPoolSize);
    std::copy_n(m_pool.begin(), count, out);
    if (count <= kLargestFoldedDraw) {
        const int wholeBlocks = kPoolSize / count;
        for (int block = 1; block < wholeBlocks; ++block) {
            for (int i = 0; i < count; ++i) {
                out[i] ^= m_pool[block * count + i];
            }
        }
        for (int i = 0; i < kPoolSize % count; ++i) {
            out[i] ^= m_pool[wholeBlocks * count + i];
        }
    }
    for (int i = 0; i < count; ++i) {
        if (out[i] == 0) {
            out[i] = static_cast<std::uint8_t>(NextUInt32() % kZeroReplacementRange + 1);
        }
    }
    StirPool(out, static_cast<std::size_t>(count));
}

void CExoRandomInternal::SeedFromPool()
{
    std::array<std::uint8_t, kSeedSize> bytes{};
    DrawFromPool(bytes.data(), kSeedSize);
    Words words{};
    for (int j = 0; j < kComponentCount; ++j) {
        words[j] = ReadLittleEndian(&bytes[j * sizeof(std::uint32_t)]);
    }
    Seed(words);
}

void CExoRandomInternal::Seed(const Words& words)
{
    m_seeded = true;
    for (int j = 0; j < kComponentCount; ++j) {
        // A smaller word may have no bit in the part of the state the mask
        // keeps, and a component whose kept bits are all zero stays zero.
        if (words[j] > (std::uint32_t{1} << m_rightShifts[j])) {
            m_state[j] = words[j];
        }
    }
    NextUInt32();
}

std::uint32_t CExoRandomInternal::NextUInt32()
{
    std::uint32_t result = 0;
    for (int j = 0; j < kComponentCount; ++j) {
        std::uint32_t& z = m_state[j];
        const std::uint32_t b = ((z << kFeedbackShifts[j]) ^ z) >> m_rightShifts[j];
        z = ((z & m_masks[j]) << kStepShifts[j]) ^ b;
        result ^= z;
    }
    return result;
}

CExoRandom::CExoRandom() : m_internal(std::make_unique<CExoRandomInternal>())
{
    LARGE_INTEGER counter{};
    if (QueryPerformanceCounter(&counter)) {
        m_internal->StirPool(&counter.QuadPart, sizeof counter.QuadPart);
    }
    SYSTEM_INFO information{};
    GetSystemInfo(&information);
    m_internal->StirPool(&information, kSystemInformationSize);
    m_internal->SeedFromPool();
}

CExoRandom::~CExoRandom() = default;

std::uint32_t CExoRandom::NextUInt32()
{
    return m_internal->NextUInt32();
}
