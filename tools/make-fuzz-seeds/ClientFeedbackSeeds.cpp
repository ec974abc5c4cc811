// Seeds of the client's feedback reports: a byte choosing the family (0 the
// client-side message family, 1 chat, 2 voice chat), the minor, and a body as
// the server writes it. The objects are the two creatures the target files.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

// Held in 64 bits because ids are sent as two words; the high word of both is zero.
constexpr std::uint64_t kNess = 0x80000010u;
constexpr std::uint64_t kVell = 0x80000011u;

// Builds one seed as a chain of calls. Each call appends to the same buffer and returns the report
// itself, so the order of the calls is the order of the bytes. Nothing checks that a chain suits
// its family and minor, so a wrong width or a left-out field shows only in the reader.
class Report {
public:
    // Taking both bytes here makes them the first two of every seed, ahead of whatever the chain
    // adds.
    Report(std::uint8_t family, std::uint8_t minor)
    {
        m_body.PutU8(family);
        m_body.PutU8(minor);
    }
    Report& Id(std::uint64_t id)
    {
        // The low word goes first: kNess becomes 0x80000010 and then 0.
        m_body.PutU32(static_cast<std::uint32_t>(id));
        m_body.PutU32(static_cast<std::uint32_t>(id >> 32));
        return *this;
    }
    Report& U8(std::uint8_t value)
    {
        m_body.PutU8(value);
        return *this;
    }
    Report& U16(std::uint16_t value)
    {
        m_body.PutU16(value);
        return *this;
    }
    Report& I32(std::int32_t value)
    {
        // The cast keeps the bits of a negative number, so -4 goes out as 0xFFFFFFFC.
        m_body.PutU32(static_cast<std::uint32_t>(value));
        return *this;
    }
    // A truth value takes four bytes here; a flag of a single byte has to be written with U8.
    Report& Bool(bool value) { return I32(value ? 1 : 0); }
    Report& Text(const std::string& text)
    {
        // The length is a 32-bit count of bytes without a terminator: "roll 5" is written as 6 and
        // then six bytes.
        I32(static_cast<std::int32_t>(text.size()));
        m_body.PutBytes(text);
        return *this;
    }
    Report& Values(std::initializer_list<std::int32_t> values)
    {
        for (const std::int32_t value : values) {
            I32(value);
        }
        return *this;
    }
    // The 15 amounts of a damage report: the ones given present.
    Report& Amounts(std::initializer_list<std::pair<int, std::uint16_t>> present)
    {
        // Walks the slots rather than the given pairs, so the output is in slot order however the
        // caller lists them. Each slot gets a 32-bit flag, and a 16-bit amount only when present:
        // three amounts make 15 * 4 + 3 * 2 = 66 bytes. A pair numbered outside 0 to 14 is never
        // written.
        for (int entry = 0; entry < 15; ++entry) {
            const std::pair<int, std::uint16_t>* found = nullptr;
            for (const auto& amount : present) {
                // The search runs on after a match, so of two pairs for the same slot the later
                // one counts.
                if (amount.first == entry) {
                    found = &amount;
                }
            }
            Bool(found != nullptr);
            if (found != nullptr) {
                U16(found->second);
            }
        }
        return *this;
    }
    // Ends the chain by handing out the bytes. The reports below are temporaries that last only
    // until their full expression ends, so the string has to be taken within it.
    std::string Take() { return m_body.Take(); }

private:
    DataTools::ByteWriter m_body;
};

std::vector<std::string> ClientFeedbackSeeds()
{
    // A minor does not always fix the layout: the two reports with minor 11 differ after their
    // 16-bit number, 62 being followed by an id and two values, 50 by a truth value and a byte.
    return {
        Report(0, 1).Id(kNess).I32(1374).Take(),
        Report(0, 2).Id(kVell).Amounts({{0, 3}, {5, 7}, {14, 10}}).Take(),
        Report(0, 3).Id(kNess).Id(kVell).Amounts({{4, 5}, {12, 2}, {14, 7}}).Bool(true).Text("roll 5").Take(),
        Report(0, 4).Id(kVell).Id(kNess).I32(120).Take(),
        Report(0, 5).Id(kNess).Id(kVell).U8(0xFE).U8(14).U8(16).U8(0).Values({0, 0, 0, 0, 1}).U8(19).U8(18)
            .Bool(true).Text("debug").Take(),
        Report(0, 7).U8(2).U8(0).U8(12).U8(2).U8(3).U8(18).Id(kNess).Take(),
        Report(0, 8).Id(kNess).Id(kVell).I32(0).Bool(true).Bool(false).Text("Cinder Flask").Values({10, 8, 0}).Take(),
        Report(0, 9).Id(kNess).Id(kVell).I32(329).U8(14).U8(0xFE).U8(10).Bool(false).U8(5).I32(1519).Take(),
        Report(0, 10).Id(kVell).U8(0).Take(),
        Report(0, 11).U16(62).Id(kVell).Values({4, 8}).Take(),
        Report(0, 11).U16(50).Bool(false).U8(3).Take(),
        Report(0, 12).Text("caption").Values({4, 9, 0}).Take(),
        Report(0, 13).Id(kNess).Id(kVell).U8(0xFF).U8(15).U8(16).Bool(true).Bool(true).U8(19).Take(),
        Report(0, 14).Id(kVell).U8(9).U8(3).Take(),
        Report(0, 15).Id(kVell).U8(2).U16(0).U16(1).Take(),
        Report(0, 16).Id(kNess).Id(kVell).Bool(true).Values({0x0002000A, 0x00010008, 0x00030000, 0, 0}).Take(),
        Report(0, 17).Id(kNess).Id(kVell).U8(3).U8(4).U8(5).Take(),
        Report(0, 18).Id(kNess).Id(kVell).I32(9).U16(1).Values({5, 3, -4, 1, 1, 1, 3}).Bool(true).Bool(false)
            .Bool(true).Take(),
        Report(0, 19).Id(kNess).Id(kVell).Values({0x0004000B, 15}).Take(),
        Report(0, 20).Values({20, 14, 0, 5, 0, 1, 2, 1, 1, 3, 0, 3, 1, 1, 2, -1, -2, 2, 1, 0, 0}).Take(),
        Report(0, 21).Values({3, 4, 1, 5, 6, 0, 1}).Take(),
        Report(0, 22).Values({7, 1, 2, 9, 0, 0, 0, 0, 3}).Take(),
        Report(0, 23).Values({1, -3, 2, 0, 1, 2, 0, 0, 0, 0, 0, 0, 4, 0, 9, 0, 2, 0, 3, 0, -1, 1, 2, 1, 0, 0, 0, 0})
            .Take(),
        Report(0, 25).Id(kVell).Values({0, 2, 0, 0, 0, 0, 0, 0, 3}).Take(),
        Report(0, 26).Id(kNess).Values({0, 7, 4, 2, 1, 1, 0, 5, 0}).Take(),
        Report(0, 27).Id(kNess).I32(1401).Take(),
        Report(1, 1).Id(kNess).Text("Lamps out on the north quay.").Take(),
        Report(2, 1).Id(kNess).U8(3).Take(),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("client_feedback", ClientFeedbackSeeds);
