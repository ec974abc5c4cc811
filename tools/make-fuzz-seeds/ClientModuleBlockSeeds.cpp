// Seeds of the client module block's fuzz target: the module block as the
// server writes it into its module message, without a hak, with a hak that
// is not there, and cut short.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

void PutText(DataTools::ByteWriter& out, const std::string& text)
{
    out.PutU32(static_cast<std::uint32_t>(text.size()));
    out.PutBytes(text);
}

void PutName16(DataTools::ByteWriter& out, const std::string& name)
{
    out.PutBytes(name + std::string(16 - name.size(), '\0'));
}

// The module's file name, its name as a localised text (no string
// reference, then the text), the minutes per hour, the hak and the second
// name.
std::string Block(const std::string& hak)
{
    DataTools::ByteWriter out;
    PutText(out, "zel_tidewater");
    out.PutU32(0);
    PutText(out, "Tidewater");
    out.PutU8(2);
    PutName16(out, hak);
    PutName16(out, "tw_intro");
    return out.Take();
}

std::vector<std::string> ClientModuleBlockSeeds()
{
    std::string cut = Block("");
    cut.resize(cut.size() - 5);
    return {Block(""), Block("tw_missinghak"), cut};
}

} // namespace

ZEL_FUZZ_SEEDS("client_module_block", ClientModuleBlockSeeds);
