#include "resources/CResGFFLabelIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "exobase/ByteOrder.h"

namespace {

// The smallest table; a power of two, as all sizes are.
constexpr std::uint32_t kMinimumSlots = 16;
// Odd multipliers that carry every bit of the label words into the upper
// half of the product, which the hash folds back onto the lower half.
constexpr std::uint64_t kMixFirstWord = 0x9E3779B97F4A7C15;
constexpr std::uint64_t kMixSecondWord = 0xBF58476D1CE4E5B9;
constexpr std::uint32_t kBitsPerByte = 8;
constexpr std::uint32_t kWordBytes = sizeof(std::uint64_t);
// The top bits of the address times this pick its answer set.
constexpr std::uint64_t kMixAddress = 0x9E3779B97F4A7C15;

CResGFFLabelIndex::Label LabelAt(const std::uint8_t* labels, std::uint32_t index)
{
    return CResGFFLabelIndex::Label::FromBytes(labels + std::uint64_t{index} *
                                                            CResGFFLabelIndex::kLabelLength);
}

} // namespace

CResGFFLabelIndex::Label CResGFFLabelIndex::Label::FromText(const char* text)
{
    // Shifted into place byte by byte, each word in a register of its own,
    // so that the words are whole values at once instead of bytes stored
    // and read back as words.
    std::uint64_t first = 0;
    std::uint32_t i = 0;
    for (; i < kWordBytes && text[i] != '\0'; ++i) {
        first |= std::uint64_t{static_cast<std::uint8_t>(text[i])} << (kBitsPerByte * i);
    }
    std::uint64_t second = 0;
    if (i == kWordBytes) {
        for (; i < kLabelLength && text[i] != '\0'; ++i) {
            second |= std::uint64_t{static_cast<std::uint8_t>(text[i])}
                      << (kBitsPerByte * (i - kWordBytes));
        }
    }
    return Label{first, second};
}

CResGFFLabelIndex::Label CResGFFLabelIndex::Label::FromBytes(const std::uint8_t* bytes)
{
    Label label;
    std::memcpy(&label.first, bytes, kWordBytes);
    std::memcpy(&label.second, bytes + kWordBytes, kWordBytes);
    FixByteOrderUInt64(&label.first);
    FixByteOrderUInt64(&label.second);
    return label;
}

std::uint32_t CResGFFLabelIndex::Hash(const Label& label)
{
    const std::uint64_t hash = (label.first ^ (label.second * kMixSecondWord)) * kMixFirstWord;
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::uint32_t CResGFFLabelIndex::AnswerSet(const char* text)
{
    const auto set = static_cast<std::uint32_t>(
        (reinterpret_cast<std::uintptr_t>(text) * kMixAddress) >> (64 - kAnswerSetBits));
    return set * kAnswerWays;
}

void CResGFFLabelIndex::ForgetAnswers()
{
    if (m_answered) {
        m_answers->fill(Answer{});
        m_answered = false;
    }
}

void CResGFFLabelIndex::Clear()
{
    m_slots.clear();
    m_firsts.clear();
    m_count = 0;
    ForgetAnswers();
}

void CResGFFLabelIndex::Build(const std::uint8_t* labels, std::uint32_t count)
{
    Clear();
    Reserve(labels, count);
    for (std::uint32_t index = 0; index < count; ++index) {
        Insert(labels, index);
    }
}

void CResGFFLabelIndex::Append(const std::uint8_t* labels)
{
    Reserve(labels, m_count + 1);
    Insert(labels, m_count);
    ForgetAnswers();
}

std::uint32_t CResGFFLabelIndex::Find(const std::uint8_t* labels, const Label& label) const
{
    if (m_slots.empty()) {
        return kNone;
    }
    return m_slots[FindSlot(labels, label)];
}

std::uint32_t CResGFFLabelIndex::FindText(const std::uint8_t* labels, const char* text) const
{
    // The characters are compared too: a text's address may be reused for
    // other characters (a buffer on the stack, a freed text).
    const Label label = Label::FromText(text);
    if (m_answers) {
        const Answer* const set = m_answers->data() + AnswerSet(text);
        for (std::uint32_t way = 0; way < kAnswerWays; ++way) {
            if (set[way].text == text && set[way].label == label) {
                return set[way].index;
            }
        }
    }
    return FindAndRemember(labels, text, label);
}

std::uint32_t CResGFFLabelIndex::FindAndRemember(const std::uint8_t* labels, const char* text,
                                                 Label label) const
{
    if (!m_answers) {
        m_answers = std::make_unique<Answers>();
    }
    Answer* const set = m_answers->data() + AnswerSet(text);
    const std::uint32_t index = Find(labels, label);
    // The oldest answer of the set goes.
    std::copy_backward(set, set + kAnswerWays - 1, set + kAnswerWays);
    set[0] = Answer{text, label, index};
    m_answered = true;
    return index;
}

std::uint32_t CResGFFLabelIndex::FindSlot(const std::uint8_t* labels, const Label& label) const
{
    // At least half of the slots are free, so the probe ends.
    const auto mask = static_cast<std::uint32_t>(m_slots.size() - 1);
    std::uint32_t slot = Hash(label) & mask;
    while (m_slots[slot] != kNone && !(LabelAt(labels, m_slots[slot]) == label)) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void CResGFFLabelIndex::Insert(const std::uint8_t* labels, std::uint32_t index)
{
    const std::uint32_t slot = FindSlot(labels, LabelAt(labels, index));
    const std::uint32_t first = m_slots[slot];
    if (first == kNone) {
        m_slots[slot] = index;
        if (!m_firsts.empty()) {
            m_firsts.push_back(index);
        }
    } else {
        // The first repeat: every label before it was its own first.
        if (m_firsts.empty()) {
            m_firsts.resize(index);
            for (std::uint32_t earlier = 0; earlier < index; ++earlier) {
                m_firsts[earlier] = earlier;
            }
        }
        m_firsts.push_back(first);
    }
    ++m_count;
}

void CResGFFLabelIndex::Reserve(const std::uint8_t* labels, std::uint32_t labelCount)
{
    const std::uint64_t wanted =
        std::max<std::uint64_t>(kMinimumSlots, 2 * std::uint64_t{labelCount});
    if (wanted <= m_slots.size()) {
        return;
    }
    const std::vector<std::uint32_t> old = std::move(m_slots);
    m_slots.assign(std::bit_ceil(wanted), kNone);
    for (const std::uint32_t index : old) {
        if (index != kNone) {
            m_slots[FindSlot(labels, LabelAt(labels, index))] = index;
        }
    }
}
