/*
 * Turns the letter table file into nine float vectors and hands out views into them. Loading
 * checks the header and the total size before it reads any value, then walks the file once from
 * front to back, appending to the vectors. The lookups slice those vectors by letter count, so
 * their spans hold only until the data is freed.
 */
#include "resources/CResLTR.h"

#include <cstring>

#include "exobase/ByteOrder.h"
#include "exobase/CExoText.h"
#include "resources/ByteReader.h"
#include "resources/RefusedResources.h"

namespace {

constexpr std::uint64_t kVersionOffset = 4;
constexpr std::uint64_t kLetterCountOffset = 8;
constexpr std::uint64_t kValueSize = 4;

// Reads count floats from the file in order, advancing the offset.
void ReadValues(const ByteReader& file, std::uint64_t& offset, std::vector<float>& values,
                std::size_t count)
{
    // A letter count of 0 passes the load checks and gives empty blocks.
    if (count == 0) {
        return;
    }
    const std::size_t start = values.size();
    values.resize(start + count);
    // Copied bytewise because the values start at offset 9, which is not aligned for a float. The
    // bytes are not checked here: the caller has already proved that the whole table fits.
    std::memcpy(values.data() + start, file.GetBytes(offset, count * kValueSize),
                count * kValueSize);
    for (std::size_t i = start; i < values.size(); ++i) {
        FixByteOrderFloat(&values[i]);
    }
    offset += count * kValueSize;
}

} // namespace

bool CResLTR::OnDataLoaded()
{
    if (GetDataPointer() == nullptr) {
        return false;
    }
    if (m_parsed) {
        return true;
    }
    const ByteReader file(GetDataPointer(), static_cast<std::uint64_t>(GetDataSize()));
    const std::uint8_t* const count = file.GetBytes(kLetterCountOffset, 1);
    CExoText reason;
    if (!file.HasTag(0, "LTR ") || !file.HasTag(kVersionOffset, "V1.0") || count == nullptr) {
        reason = "no \"LTR V1.0\" header";
    } else if (*count > kMaxLetters) {
        reason.Format("%u letters, at most %d are read", *count, kMaxLetters);
    }
    const std::uint64_t letters = count != nullptr ? *count : 0;
    const std::uint64_t valueCount =
        kBlockCount * (letters + letters * letters + letters * letters * letters);
    // For 28 letters this is 3 x (28 + 784 + 21,952) = 68,292 values, so the file needs 9 +
    // 273,168 bytes. An empty reason also means count is not null, which the message relies on.
    if (reason.IsEmpty() &&
        !ByteReader::FitsRecords(kHeaderSize, valueCount, kValueSize, file.GetSize())) {
        reason.Format("%u letters need %llu bytes, the file holds %llu", *count,
                      static_cast<unsigned long long>(kHeaderSize + valueCount * kValueSize),
                      static_cast<unsigned long long>(file.GetSize()));
    }
    if (!reason.IsEmpty()) {
        OnDataFreed();
        ReportRefusedResource("CResLTR::OnDataLoaded", *this, reason);
        return false;
    }

    m_letterCount = static_cast<int>(letters);
    std::uint64_t offset = kHeaderSize;
    for (std::vector<float>& block : m_single) {
        ReadValues(file, offset, block, letters);
    }
    // The file interleaves the blocks: start, middle and end runs for the first letter, then the
    // three for the next. Appending each run to its own vector makes every block contiguous.
    for (std::uint64_t first = 0; first < letters; ++first) {
        for (std::vector<float>& block : m_double) {
            ReadValues(file, offset, block, letters);
        }
    }
    for (std::uint64_t pair = 0; pair < letters * letters; ++pair) {
        for (std::vector<float>& block : m_triple) {
            ReadValues(file, offset, block, letters);
        }
    }
    m_parsed = true;
    return true;
}

bool CResLTR::OnDataFreed()
{
    // ReadValues appends, so the vectors must be emptied here before another load can fill them.
    m_parsed = false;
    m_letterCount = 0;
    for (int block = 0; block < kBlockCount; ++block) {
        m_single[block] = {};
        m_double[block] = {};
        m_triple[block] = {};
    }
    return true;
}

std::span<const float> CResLTR::GetSingleLetterBlock(Block block) const
{
    return m_single[static_cast<int>(block)];
}

std::span<const float> CResLTR::GetDoubleLetterBlock(Block block, int first) const
{
    const auto letters = static_cast<std::size_t>(m_letterCount);
    return std::span<const float>(m_double[static_cast<int>(block)])
        .subspan(static_cast<std::size_t>(first) * letters, letters);
}

std::span<const float> CResLTR::GetTripleLetterBlock(Block block, int first, int second) const
{
    const auto letters = static_cast<std::size_t>(m_letterCount);
    // With 28 letters, first 2 and second 3 give pair 59, whose run starts at value 1,652.
    const auto pair = static_cast<std::size_t>(first) * letters + static_cast<std::size_t>(second);
    return std::span<const float>(m_triple[static_cast<int>(block)])
        .subspan(pair * letters, letters);
}

char CResLTR::GetLetter(int index)
{
    constexpr int kAlphabetLetters = 26;
    if (index < kAlphabetLetters) {
        return static_cast<char>('a' + index);
    }
    return index == kAlphabetLetters ? '\'' : '-';
}
