/*
 * Turns script assembly text into byte code in two passes. The first pass splits each line into
 * words, records labels with their byte offsets and encodes every instruction once just to learn
 * its length. The second encodes the stored instructions again, now that every label is known, and
 * joins the bytes. Both passes go through the same encoder, so a measured length and the written
 * length agree, and a member flag tells it which pass is running. Failures travel up as false with
 * a message that names the source line, and the outer functions add the file header or reduce a
 * failure to an empty result.
 */
#include "datatools/ScriptAssembler.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "script/ScriptConstants.h"

namespace DataTools {

namespace {

using ScriptVm::Opcode;

// Ties the word written in the source to the opcode whose value becomes the instruction's first
// byte.
struct Mnemonic {
    const char* name;
    Opcode opcode;
};

// Names are matched exactly, upper case included. An opcode added here but given no case in
// Encode's switch takes an optional type word and no operands.
constexpr Mnemonic kMnemonics[] = {
    {"COPY_DOWN_SP", Opcode::COPY_DOWN_SP},
    {"RESERVE", Opcode::RESERVE},
    {"COPY_TOP_SP", Opcode::COPY_TOP_SP},
    {"CONSTANT", Opcode::CONSTANT},
    {"CALL_COMMAND", Opcode::CALL_COMMAND},
    {"LOGICAL_AND", Opcode::LOGICAL_AND},
    {"LOGICAL_OR", Opcode::LOGICAL_OR},
    {"BITWISE_OR", Opcode::BITWISE_OR},
    {"BITWISE_XOR", Opcode::BITWISE_XOR},
    {"BITWISE_AND", Opcode::BITWISE_AND},
    {"EQUAL", Opcode::EQUAL},
    {"NOT_EQUAL", Opcode::NOT_EQUAL},
    {"GREATER_EQUAL", Opcode::GREATER_EQUAL},
    {"GREATER", Opcode::GREATER},
    {"LESS", Opcode::LESS},
    {"LESS_EQUAL", Opcode::LESS_EQUAL},
    {"SHIFT_LEFT", Opcode::SHIFT_LEFT},
    {"SHIFT_RIGHT_MAGNITUDE", Opcode::SHIFT_RIGHT_MAGNITUDE},
    {"SHIFT_RIGHT_ARITHMETIC", Opcode::SHIFT_RIGHT_ARITHMETIC},
    {"ADD", Opcode::ADD},
    {"SUBTRACT", Opcode::SUBTRACT},
    {"MULTIPLY", Opcode::MULTIPLY},
    {"DIVIDE", Opcode::DIVIDE},
    {"MODULO", Opcode::MODULO},
    {"NEGATE", Opcode::NEGATE},
    {"COMPLEMENT", Opcode::COMPLEMENT},
    {"MOVE_SP", Opcode::MOVE_SP},
    {"SAVE_STATE_WHOLE", Opcode::SAVE_STATE_WHOLE},
    {"JUMP", Opcode::JUMP},
    {"JUMP_SUBROUTINE", Opcode::JUMP_SUBROUTINE},
    {"JUMP_IF_ZERO", Opcode::JUMP_IF_ZERO},
    {"RETURN", Opcode::RETURN},
    {"DISCARD_KEEPING", Opcode::DISCARD_KEEPING},
    {"LOGICAL_NOT", Opcode::LOGICAL_NOT},
    {"DECREMENT_SP", Opcode::DECREMENT_SP},
    {"INCREMENT_SP", Opcode::INCREMENT_SP},
    {"JUMP_IF_NOT_ZERO", Opcode::JUMP_IF_NOT_ZERO},
    {"COPY_DOWN_BP", Opcode::COPY_DOWN_BP},
    {"COPY_TOP_BP", Opcode::COPY_TOP_BP},
    {"DECREMENT_BP", Opcode::DECREMENT_BP},
    {"INCREMENT_BP", Opcode::INCREMENT_BP},
    {"SAVE_BP", Opcode::SAVE_BP},
    {"RESTORE_BP", Opcode::RESTORE_BP},
    {"SAVE_STATE", Opcode::SAVE_STATE},
};

// Maps a type word to the byte that follows the opcode. Single types and operand pairs share this
// one table, so "effect" is one structure and "effects" a pair of them. Structure bytes are
// computed as the first structure value plus the structure's kind.
const std::map<std::string, std::uint8_t>& TypeNames()
{
    // Built on the first call and then shared, so the iterators taken by Encode stay valid.
    static const std::map<std::string, std::uint8_t> names = {
        {"int", ScriptVm::kTypeInt},
        {"float", ScriptVm::kTypeFloat},
        {"string", ScriptVm::kTypeString},
        {"object", ScriptVm::kTypeObject},
        {"effect", ScriptVm::kTypeStructureFirst + ScriptVm::kStructureEffect},
        {"event", ScriptVm::kTypeStructureFirst + ScriptVm::kStructureEvent},
        {"location", ScriptVm::kTypeStructureFirst + ScriptVm::kStructureLocation},
        {"talent", ScriptVm::kTypeStructureFirst + ScriptVm::kStructureTalent},
        {"ii", ScriptVm::kPairIntInt},
        {"ff", ScriptVm::kPairFloatFloat},
        {"oo", ScriptVm::kPairObjectObject},
        {"ss", ScriptVm::kPairStringString},
        {"block", ScriptVm::kPairBlock},
        {"if", ScriptVm::kPairIntFloat},
        {"fi", ScriptVm::kPairFloatInt},
        {"vv", ScriptVm::kPairVectorVector},
        {"vf", ScriptVm::kPairVectorFloat},
        {"fv", ScriptVm::kPairFloatVector},
        {"effects", ScriptVm::kPairStructureFirst + ScriptVm::kStructureEffect},
        {"events", ScriptVm::kPairStructureFirst + ScriptVm::kStructureEvent},
        {"locations", ScriptVm::kPairStructureFirst + ScriptVm::kStructureLocation},
        {"talents", ScriptVm::kPairStructureFirst + ScriptVm::kStructureTalent},
    };
    return names;
}

// One line split into words; a quoted word keeps its decoded bytes.
struct Token {
    // May hold zero bytes and line breaks when they came from escapes.
    std::string text;
    // Read only when labels are looked for: a quoted word ending in a colon is not a label.
    // Everywhere else quoted and bare words are treated alike.
    bool quoted = false;
};

// Appends the words of one line to tokens. An error message carries no line number; Parse puts it
// in front.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error)
{
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        // The rest of the line is a comment. A semicolon inside quotes never gets here, because
        // the quoted branch consumes it.
        if (c == ';') {
            break;
        }
        // Commas count as blanks, so "1,2" and "1 2" give the same two words. Skipping the
        // carriage return lets sources with Windows line ends assemble.
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++at;
            continue;
        }
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++at;
            bool closed = false;
            while (at < line.size()) {
                char d = line[at++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash that is the last character of the line is kept as it is, and the
                // string is then reported as unterminated.
                if (d == '\\' && at < line.size()) {
                    const char e = line[at++];
                    switch (e) {
                    case 'n':
                        d = '\n';
                        break;
                    case 't':
                        d = '\t';
                        break;
                    case '0':
                        d = '\0';
                        break;
                    case 'x':
                        // Exactly two characters are taken after the x, so \x414 gives the byte
                        // 0x41 followed by the character 4.
                        if (at + 2 > line.size()) {
                            error = "short \\x escape";
                            return false;
                        }
                        d = static_cast<char>(
                            std::strtol(std::string(line.substr(at, 2)).c_str(), nullptr, 16));
                        at += 2;
                        break;
                    // Any other escaped character stands for itself, which is how a quote or a
                    // backslash gets into a string.
                    default:
                        d = e;
                        break;
                    }
                }
                token.text.push_back(d);
            }
            if (!closed) {
                error = "unterminated string";
                return false;
            }
        } else {
            // A quote in the middle of a bare word is an ordinary character; it opens a string
            // only at the start of a word.
            while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r' &&
                   line[at] != ',' && line[at] != ';') {
                token.text.push_back(line[at++]);
            }
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// Base 0 lets the prefix choose the base: "31" and "0x1F" both give 31, while "010" is octal and
// gives 8. Text with anything left after the number, such as "12ab", gives no value, which lets
// takeTarget tell a label from a displacement.
std::optional<std::int64_t> ParseNumber(const std::string& text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (end == nullptr || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

// Writes the lowest bytes of value, highest first. Negative numbers arrive converted to unsigned
// and so come out in two's complement: -6 in four bytes is FF FF FF FA. Bits above the requested
// width are not written.
void PutBig(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// An instruction waiting for the label offsets.
struct Item {
    // Source line counted from 1, kept for errors that only the second pass can find.
    int line = 0;
    // The mnemonic comes first, then its operands; labels are already removed. Never empty for a
    // stored item.
    std::vector<Token> words;
    // Bytes from the start of the code, not of the file with its header. Label targets are
    // measured from here.
    std::size_t offset = 0;
    std::size_t size = 0;
};

// Serves one source only: items and labels pile up in the members and are never cleared, so each
// assembly needs a new object.
class Assembler {
public:
    // Appends to code rather than replacing it. When an instruction fails in this second pass,
    // code already holds the ones before it, so callers must go by the result.
    bool Run(std::string_view source, std::string& code, std::string& error)
    {
        if (!Parse(source, error)) {
            return false;
        }
        for (Item& item : m_items) {
            std::string bytes;
            if (!Encode(item, bytes, error)) {
                error = "line " + std::to_string(item.line) + ": " + error;
                return false;
            }
            code += bytes;
        }
        return true;
    }

private:
    bool Parse(std::string_view source, std::string& error)
    {
        int lineNumber = 0;
        std::size_t offset = 0;
        std::size_t start = 0;
        // Using <= also visits the text after the last line break, even when it is empty. Without
        // a further break, find returns npos, min cuts it to the source's size, and start then
        // passes the size and ends the loop.
        while (start <= source.size()) {
            const std::size_t end = std::min(source.find('\n', start), source.size());
            ++lineNumber;
            std::vector<Token> tokens;
            if (!Tokenize(source.substr(start, end - start), tokens, error)) {
                error = "line " + std::to_string(lineNumber) + ": " + error;
                return false;
            }
            start = end + 1;
            // Several labels may stand before one instruction and then share its offset. A label
            // alone on a line marks the next instruction, or the end of the code if none follows.
            // A lone colon is too short to be a label.
            while (!tokens.empty() && !tokens.front().quoted && tokens.front().text.size() > 1 &&
                   tokens.front().text.back() == ':') {
                const std::string label = tokens.front().text.substr(0, tokens.front().text.size() - 1);
                if (!m_labels.emplace(label, offset).second) {
                    error = "line " + std::to_string(lineNumber) + ": label " + label + " defined twice";
                    return false;
                }
                tokens.erase(tokens.begin());
            }
            if (tokens.empty()) {
                continue;
            }
            Item item;
            item.line = lineNumber;
            item.words = std::move(tokens);
            item.offset = offset;
            // Sizes do not depend on label values, so one encoding with
            // placeholder labels measures the instruction.
            std::string bytes;
            // Labels further down are not known yet, so takeTarget must accept any name during
            // this call.
            m_measuring = true;
            if (!Encode(item, bytes, error)) {
                error = "line " + std::to_string(lineNumber) + ": " + error;
                return false;
            }
            m_measuring = false;
            item.size = bytes.size();
            offset += item.size;
            m_items.push_back(std::move(item));
        }
        return true;
    }

    // Writes one instruction as opcode byte, type byte and operands. It runs twice per item, and
    // the number of bytes must not depend on label values, or the offsets recorded in the first
    // pass would be wrong. Messages are set without a line number.
    bool Encode(const Item& item, std::string& out, std::string& error)
    {
        // A copy, since a type override is erased from it below and the item must stay whole for
        // the second pass.
        std::vector<Token> words(item.words.begin() + 1, item.words.end());
        const std::string& mnemonic = item.words.front().text;
        // Raw bytes, written with no opcode or type in front. Words are hexadecimal without a
        // prefix, so ".bytes 10 FF" gives 0x10 and 0xFF, and "0x10" is refused.
        if (mnemonic == ".bytes") {
            for (const Token& word : words) {
                const auto value = ParseNumber("0x" + word.text);
                if (!value || *value < 0 || *value > 0xFF) {
                    error = "bad byte " + word.text;
                    return false;
                }
                out.push_back(static_cast<char>(*value));
            }
            return true;
        }
        const Mnemonic* found = nullptr;
        for (const Mnemonic& candidate : kMnemonics) {
            if (mnemonic == candidate.name) {
                found = &candidate;
            }
        }
        if (found == nullptr) {
            error = "unknown instruction " + mnemonic;
            return false;
        }
        // A first operand such as "t:0x10" replaces only the type byte written at the end. The
        // operand layout still follows the type word or the default.
        std::optional<std::uint8_t> overrideType;
        if (!words.empty() && words.front().text.rfind("t:", 0) == 0) {
            const auto value = ParseNumber(words.front().text.substr(2));
            if (!value || *value < 0 || *value > 0xFF) {
                error = "bad type byte " + words.front().text;
                return false;
            }
            overrideType = static_cast<std::uint8_t>(*value);
            words.erase(words.begin());
        }
        // Index of the first word not yet used. Each helper moves it on only when it accepts a
        // word, and the check after the switch relies on it.
        std::size_t next = 0;
        std::string operands;
        std::uint8_t type = 0;
        // The type word is optional. A word that is no type name is left for the operands, so
        // "CONSTANT 5" is an int constant with the value 5.
        const auto takeType = [&](std::uint8_t fallback) {
            if (next < words.size()) {
                const auto it = TypeNames().find(words[next].text);
                if (it != TypeNames().end()) {
                    ++next;
                    return it->second;
                }
            }
            return fallback;
        };
        const auto takeNumber = [&](std::int64_t& value) {
            if (next >= words.size()) {
                error = "missing operand";
                return false;
            }
            const auto number = ParseNumber(words[next].text);
            if (!number) {
                error = "bad number " + words[next].text;
                return false;
            }
            ++next;
            value = *number;
            return true;
        };
        // A label's offset relative to this instruction, or a displacement.
        const auto takeTarget = [&](std::int64_t& value) {
            if (next >= words.size()) {
                error = "missing target";
                return false;
            }
            const Token& word = words[next];
            // Numbers win over labels, so a label whose name reads as a number can't be reached by
            // name.
            if (const auto number = ParseNumber(word.text)) {
                value = *number;
            } else if (m_measuring) {
                // Any value would do, as the field has the same width whatever it holds. An
                // unknown label is therefore reported only in the second pass.
                value = 0;
            } else {
                const auto it = m_labels.find(word.text);
                if (it == m_labels.end()) {
                    error = "unknown label " + word.text;
                    return false;
                }
                // Counted from the start of the jumping instruction. A JUMP at offset 0 takes 6
                // bytes and a RETURN after it 2, so a label behind both gives 8; a jump at 6 back
                // to a label at 0 gives -6.
                value = static_cast<std::int64_t>(it->second) - static_cast<std::int64_t>(item.offset);
            }
            ++next;
            return true;
        };

        std::int64_t a = 0;
        std::int64_t b = 0;
        std::int64_t c = 0;
        switch (found->opcode) {
        case Opcode::COPY_DOWN_SP:
        case Opcode::COPY_TOP_SP:
        case Opcode::COPY_DOWN_BP:
        case Opcode::COPY_TOP_BP:
            if (!takeNumber(a) || !takeNumber(b)) {
                return false;
            }
            PutBig(operands, static_cast<std::uint64_t>(a), 4);
            PutBig(operands, static_cast<std::uint64_t>(b), 2);
            break;
        case Opcode::RESERVE:
            type = takeType(ScriptVm::kTypeInt);
            break;
        case Opcode::CONSTANT: {
            type = takeType(ScriptVm::kTypeInt);
            if (next >= words.size()) {
                error = "missing constant";
                return false;
            }
            const Token& value = words[next++];
            // The length goes in front in two bytes and no terminator follows: "ab" becomes 00 02
            // 61 62. The word "string" is needed even before quoted text, as the default type is
            // int.
            if (type == ScriptVm::kTypeString) {
                PutBig(operands, value.text.size(), 2);
                operands += value.text;
            } else if (type == ScriptVm::kTypeFloat) {
                char* end = nullptr;
                const float number = std::strtof(value.text.c_str(), &end);
                if (end == nullptr || *end != '\0') {
                    error = "bad float " + value.text;
                    return false;
                }
                // The float's bits are written unchanged, so 1.0 becomes 3F 80 00 00.
                PutBig(operands, std::bit_cast<std::uint32_t>(number), 4);
            } else {
                const auto number = ParseNumber(value.text);
                if (!number) {
                    error = "bad number " + value.text;
                    return false;
                }
                PutBig(operands, static_cast<std::uint64_t>(*number), 4);
            }
            break;
        }
        case Opcode::CALL_COMMAND:
            if (!takeNumber(a) || !takeNumber(b)) {
                return false;
            }
            PutBig(operands, static_cast<std::uint64_t>(a), 2);
            PutBig(operands, static_cast<std::uint64_t>(b), 1);
            break;
        case Opcode::EQUAL:
        case Opcode::NOT_EQUAL:
            type = takeType(ScriptVm::kPairIntInt);
            // Only the block form carries an operand, making the instruction four bytes long
            // instead of two.
            if (type == ScriptVm::kPairBlock) {
                if (!takeNumber(a)) {
                    return false;
                }
                PutBig(operands, static_cast<std::uint64_t>(a), 2);
            }
            break;
        case Opcode::NEGATE:
        case Opcode::COMPLEMENT:
        case Opcode::LOGICAL_NOT:
        case Opcode::DECREMENT_SP:
        case Opcode::INCREMENT_SP:
        case Opcode::DECREMENT_BP:
        case Opcode::INCREMENT_BP:
            type = takeType(ScriptVm::kTypeInt);
            // The increments and decrements share the type handling with the unary operators but
            // also need a four-byte number.
            if (found->opcode != Opcode::NEGATE && found->opcode != Opcode::COMPLEMENT &&
                found->opcode != Opcode::LOGICAL_NOT) {
                if (!takeNumber(a)) {
                    return false;
                }
                PutBig(operands, static_cast<std::uint64_t>(a), 4);
            }
            break;
        case Opcode::MOVE_SP:
            if (!takeNumber(a)) {
                return false;
            }
            PutBig(operands, static_cast<std::uint64_t>(a), 4);
            break;
        case Opcode::SAVE_STATE_WHOLE:
        case Opcode::SAVE_STATE:
            if (!takeTarget(a)) {
                return false;
            }
            // The distance travels in the type byte, so the target must lie 0 to 255 bytes ahead:
            // from offset 20 to a label at 36 it is 16. A number out of range is also reported
            // only in the second pass.
            if (!m_measuring && (a < 0 || a > 0xFF)) {
                error = "resume point out of reach";
                return false;
            }
            type = static_cast<std::uint8_t>(a);
            if (found->opcode == Opcode::SAVE_STATE) {
                if (!takeNumber(b) || !takeNumber(c)) {
                    return false;
                }
                PutBig(operands, static_cast<std::uint64_t>(b), 4);
                PutBig(operands, static_cast<std::uint64_t>(c), 4);
            }
            break;
        case Opcode::JUMP:
        case Opcode::JUMP_SUBROUTINE:
        case Opcode::JUMP_IF_ZERO:
        case Opcode::JUMP_IF_NOT_ZERO:
            if (!takeTarget(a)) {
                return false;
            }
            PutBig(operands, static_cast<std::uint64_t>(a), 4);
            break;
        case Opcode::DISCARD_KEEPING:
            if (!takeNumber(a) || !takeNumber(b) || !takeNumber(c)) {
                return false;
            }
            PutBig(operands, static_cast<std::uint64_t>(a), 2);
            PutBig(operands, static_cast<std::uint64_t>(b), 2);
            PutBig(operands, static_cast<std::uint64_t>(c), 2);
            break;
        case Opcode::RETURN:
        case Opcode::SAVE_BP:
        case Opcode::RESTORE_BP:
            break;
        default:
            // The remaining operators have no operands, only a type, which is the int pair unless
            // named.
            type = takeType(ScriptVm::kPairIntInt);
            break;
        }
        // Catches surplus operands and misspelled types alike: in "ADD foo" takeType leaves "foo"
        // unused, and it is reported here.
        if (next != words.size()) {
            error = "unexpected operand " + words[next].text;
            return false;
        }
        out.push_back(static_cast<char>(found->opcode));
        out.push_back(static_cast<char>(overrideType.value_or(type)));
        out += operands;
        return true;
    }

    std::vector<Item> m_items;
    // Label name to byte offset. Complete only once Parse has read the whole source, which is why
    // forward jumps need the second pass.
    std::map<std::string, std::size_t> m_labels;
    // True only while Parse encodes for length; it lifts the checks that need real label values.
    bool m_measuring = false;
};

} // namespace

// Run appends, so code is emptied first. On success error is left as the caller passed it.
bool AssembleScriptCode(std::string_view source, std::string& code, std::string& error)
{
    code.clear();
    Assembler assembler;
    return assembler.Run(source, code, error);
}

// Puts nine characters and four zero bytes in front, so the code begins at byte 13. Jumps are
// relative, so the header does not affect them.
std::string CompiledScriptFile(std::string_view code)
{
    std::string file = "ZQP V1.0B";
    file.append(4, '\0');
    file.append(code);
    return file;
}

// An empty result means failure, and the message is dropped; use AssembleScriptCode to get it.
// Success is never empty, since even a source without instructions yields the 13 header bytes.
std::string AssembleScript(std::string_view source)
{
    std::string code;
    std::string error;
    if (!AssembleScriptCode(source, code, error)) {
        return {};
    }
    return CompiledScriptFile(code);
}

} // namespace DataTools
