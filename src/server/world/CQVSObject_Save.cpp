// The block of state every server object saves next to its class's own
// fields (effects, variables, action queue, commandable flag), and the
// listen patterns creatures save with it.
#include <cstdio>

#include "exobase/CExoSystem.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSListenExpression.h"
#include "server/world/CQVSObject.h"

namespace {

// Saving and loading share these labels, so the two sides cannot drift apart; changing a text
// makes files already saved read as if the field were absent.
constinit const CResGFFLabel kEffectListLabel{"EffectList"};
constinit const CResGFFLabel kCommandableLabel{"Commandable"};
constinit const CResGFFLabel kExpressionListLabel{"ExpressionList"};
constinit const CResGFFLabel kExpressionIdLabel{"ExpressionId"};
constinit const CResGFFLabel kExpressionTextLabel{"ExpressionString"};
constexpr std::uint32_t kEffectStructId = 2;
constexpr std::uint32_t kExpressionStructId = 5;
// The most effects one object's saved list brings back: the action runner
// trims an object in play past this, so a longer list is no save of play
// and each effect more would cost every update of the object.
constexpr std::uint32_t kMaxLoadedEffects = 1000;

} // namespace

void CQVSObject::SaveCommonBlock(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFList effects;
    // An object without effects writes no list at all, which LoadEffectList takes as nothing to
    // apply.
    if (!m_effects.empty() && file.WriteList(effects, gffStruct, kEffectListLabel)) {
        for (const auto& effect : m_effects) {
            CResGFFStruct element;
            if (file.AppendListItem(element, effects, kEffectStructId)) {
                effect->Save(file, element);
            }
        }
    }
    localVariables.SaveToGff(file, gffStruct);
    fixedVariables.Save(file, gffStruct);
    SaveActionQueue(file, gffStruct);
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(commandable), kCommandableLabel);
}

// The commandable flag is read last, so the saved value replaces anything the earlier steps may
// have left in it; a block without the field gives 1.
void CQVSObject::LoadCommonBlock(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    LoadEffectList(file, gffStruct);
    localVariables.LoadFromGff(file, gffStruct);
    fixedVariables.Load(file, gffStruct);
    LoadActionQueue(file, gffStruct);
    bool found = false;
    commandable = file.ReadUInt8(gffStruct, kCommandableLabel, found, 1);
}

// Entries go back through ApplyGameEffect in their saved order rather than straight into
// m_effects. Effects already on the object are not cleared first.
void CQVSObject::LoadEffectList(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    CResGFFList list;
    if (!file.ReadList(list, gffStruct, kEffectListLabel)) {
        return;
    }
    std::uint32_t count = file.GetListSize(list);
    if (count > kMaxLoadedEffects) {
        char comment[160];
        std::snprintf(comment, sizeof(comment),
                      "object 0x%08X: saved effect list holds %u effects, only the first %u are loaded",
                      static_cast<unsigned>(GetId()), count, kMaxLoadedEffects);
        ReportExoWarning(__LINE__, __FILE__, comment);
        // The cap counts list entries, not applied effects: of 1200 saved, indexes 0 to 999 are
        // looked at and the last 200 dropped; if 50 of those 1000 are skipped below, at most 950
        // are applied.
        count = kMaxLoadedEffects;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index)) {
            continue;
        }
        // Held by a unique_ptr so that an entry skipped below is freed.
        auto effect = std::make_unique<CGameEffectData>(0);
        effect->Load(file, element);
        // Equipped effects come back with their items, never from here.
        if (effect->skipOnLoad == 1 || (effect->subType & 0x7) == kDurationEquipped) {
            continue;
        }
        // Ownership is given up with this call, so the effect must not be used here afterwards.
        ApplyGameEffect(effect.release(), 1, 0);
    }
}

void CQVSObject::SaveListenPatterns(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFList list;
    if (m_listenPatterns.empty() || !file.WriteList(list, gffStruct, kExpressionListLabel)) {
        return;
    }
    for (const auto& pattern : m_listenPatterns) {
        CResGFFStruct element;
        if (file.AppendListItem(element, list, kExpressionStructId)) {
            file.WriteInt32(element, pattern->id, kExpressionIdLabel);
            file.WriteText(element, pattern->text, kExpressionTextLabel);
        }
    }
}

// Patterns are rebuilt by compiling their saved text again through AddListenExpression. Those
// already on the object stay, unless the file holds the same id, whose text is then compiled into
// them.
void CQVSObject::LoadListenPatterns(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    CResGFFList list;
    if (!file.ReadList(list, gffStruct, kExpressionListLabel)) {
        return;
    }
    const std::uint32_t count = file.GetListSize(list);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index)) {
            continue;
        }
        bool found = false;
        // The found result is not looked at: an element without an id loads under id 0, and one
        // without text loads as an empty text.
        const std::int32_t id = file.ReadInt32(element, kExpressionIdLabel, found, 0);
        AddListenExpression(file.ReadText(element, kExpressionTextLabel, found, CExoText()), id);
    }
}

// The id is the key: adding id 5 twice leaves one pattern, compiled the second time from the later
// text. The caller gets the result of Compile either way, and a new pattern stays in the list
// whatever that result is.
std::int32_t CQVSObject::AddListenExpression(const CExoText& text, std::int32_t id)
{
    for (const auto& pattern : m_listenPatterns) {
        if (pattern->id == id) {
            return pattern->Compile(text);
        }
    }
    return m_listenPatterns.emplace_back(std::make_unique<CQVSListenExpression>(id))->Compile(text);
}
