// Seeds of the talk-table reader's fuzz target: a selector byte (bit 0 also
// publishes the file as its "F" companion), a "StringTokens" 2DA and a text
// to expand (each with its 16-bit length), and a talk table of either record
// size, with sounds, absent entries and tokens in the texts.
#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"

namespace {

// Tokens of several kinds: a string, one by variant, names, a condition
// and its end, and the empty token.
DataTools::TwoDATable TokenTable()
{
    return {.columns = {"Token", "Kind", "Parameter", "Ref0", "Ref1", "Ref2", "Ref3"},
            .rows = {{"0", {"Greeting", "0", "0", "0", "1", "2", "3"}},
                     {"1", {"Lord/Lady", "1", "0", "0", "2", "0", "2"}},
                     {"2", {"FirstName", "3", "0"}},
                     {"3", {"Year", "15", "0"}},
                     {"4", {"IfNight", "19", "1"}},
                     {"5", {"EndIf", "22", "0"}},
                     {"6", {"Nothing", "21", "0"}}}};
}

std::string Seed(char selector, const std::string& tokens, const std::string& text,
                 const std::string& talkTable)
{
    DataTools::ByteWriter seed;
    seed.PutU8(static_cast<std::uint8_t>(selector));
    seed.PutU16(static_cast<std::uint16_t>(tokens.size()));
    seed.PutBytes(tokens);
    seed.PutU16(static_cast<std::uint16_t>(text.size()));
    seed.PutBytes(text);
    seed.PutBytes(talkTable);
    return seed.Take();
}

std::vector<std::string> TlkReaderSeeds()
{
    DataTools::TlkFileSpec spec = {
        .entries = {{.text = "Hello <CUSTOM1>, <Lord/Lady>", .soundName = "vo_hello",
                     .soundLength = 1.25f},
                    {.absent = true},
                    {.text = "<<not a token> and <open"},
                    {.soundName = "no_text"},
                    {.text = "<IfNight>dark<EndIf> in <Year>"}},
    };
    const std::string text = "<Greeting> <FirstName><Nothing> <CUSTOM2> <unknown>";
    const std::string textTokens = DataTools::BuildTextTwoDA(TokenTable());
    const std::string binaryTokens = DataTools::BuildBinaryTwoDA(TokenTable());
    std::vector<std::string> seeds = {Seed('\0', textTokens, text, DataTools::BuildTlk(spec)),
                                      Seed('\1', binaryTokens, text, DataTools::BuildTlk(spec)),
                                      Seed('\0', "", "", DataTools::BuildTlk(spec))};
    spec.version = "V2.0";
    seeds.push_back(Seed('\0', textTokens, text, DataTools::BuildTlk(spec)));
    return seeds;
}

} // namespace

ZEL_FUZZ_SEEDS("tlk_reader", TlkReaderSeeds);
