// Fuzzes the saved effect list and combat information of a creature. An
// input is a "UTC " field file whose root holds "EffectList" (effect
// structs) and "CombatInfo"; every effect of the list is loaded, copied and
// saved again, and the combat information is loaded, copied, compared and
// saved again, so that every count and position the loaders let through is
// used.
#include <cstdint>

#include "ArchiveFuzzing.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVCombatInfoData.h"

namespace {

constexpr std::uint16_t kTypeUtc = 2027;
constexpr std::uint32_t kMaxEffects = 256;

void RoundTrip(const CGameEffectData& effect)
{
    CResGFF out;
    CResGFFStruct root;
    if (out.CreateEmpty(root, "UTC ")) {
        effect.Save(out, root);
        CGameEffectData again(0);
        again.Load(out, root);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ArchiveFuzzing::SetUp();
    static CExoResourceManager manager(64 * 1024 * 1024);
    SetExoResourceManager(&manager);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly("input.utc", data, size);
    CExoResourceManager* const manager = GetExoResourceManager();
    manager->AddDirectorySource("FUZZ:");
    {
        CResGFF gff(kTypeUtc, "UTC ", CResName("input"));
        CResGFFStruct root;
        if (gff.GetRootStruct(root)) {
            CResGFFList effects;
            if (gff.ReadList(effects, root, "EffectList")) {
                const std::uint32_t count = gff.GetListSize(effects);
                for (std::uint32_t i = 0; i < count && i < kMaxEffects; ++i) {
                    CResGFFStruct element;
                    if (!gff.GetListItem(element, effects, i)) {
                        continue;
                    }
                    CGameEffectData effect(0);
                    effect.Load(gff, element);
                    for (std::int32_t n = 0; n < effect.GetIntCount(); ++n) {
                        effect.SetInt(n, effect.GetInt(n) + 1);
                    }
                    effect.GetScriptEffectType();
                    CGameEffectData copy(0);
                    copy.CopyFrom(&effect, false);
                    RoundTrip(copy);
                }
            }
            CQVCombatInfoData info;
            if (info.Load(gff, root) != 0) {
                CQVCombatInfoData copy;
                copy = info;
                copy.Differs(info);
                CResGFF out;
                CResGFFStruct outRoot;
                if (out.CreateEmpty(outRoot, "UTC ")) {
                    info.Save(out, outRoot);
                    CQVCombatInfoData again;
                    again.Load(out, outRoot);
                }
            }
        }
    }
    manager->DeleteDirectorySource("FUZZ:");
    return 0;
}
