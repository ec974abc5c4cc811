// The creature's looks: the model rebuilt from its appearance record, the
// weapons in its hands, its voice and the sound its appearance loops.
#include <cmath>

#include "audio/CExoSoundSource.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "game/CGameObjectTable.h"
#include "resources/C2DA.h"
#include "resources/CSoundSet.h"
#include "render/scene/Gob.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// The parts a rebuild of the body makes: everything but the head and the
// two textures, which rebuild alone.
constexpr std::uint32_t kBodyParts = ~(CQVCCreature::kRebuildHead | CQVCCreature::kRebuildTexture1 |
                                       CQVCCreature::kRebuildTexture2);

// A scale beyond this is no weapon's: the row is taken as giving none.
constexpr float kMaxWeaponScale = 100.0f;

std::size_t HandIndex(std::uint32_t slot)
{
    return slot == CQVCCreature::kSlotLeftHand ? 1 : 0;
}

} // namespace

bool CQVCCreature::ApplyAppearanceChange(std::uint32_t mask)
{
    m_pendingRebuild = 0;
    m_rebuildCountdownMs = 0.0f;
    m_lastRebuild = mask;
    ++m_rebuildCount;
    if ((mask & kBodyParts) != 0) {
        Scene* const scene = GetScene();
        if (!LoadAppearance(m_appearanceRecord.appearance)) {
            return false;
        }
        AttachToScene(scene);
        PlayCurrentAnimation();
        mask |= kRebuildHead;
        // The hands' items hang on the new body's nodes.
        for (const std::uint32_t slot : {kSlotRightHand, kSlotLeftHand}) {
            if (CQVCItem* const item = GetEquippedItem(slot)) {
                WieldItem(slot, item, IsHandPowered(slot));
            }
        }
    }
    if ((mask & kRebuildHead) != 0 && GetModelPart(CQVCAnimBase::kPartModel) != nullptr) {
        // A body without a head hook, or a head row that names no model,
        // shows no head of its own.
        const C2DA* const heads = GetRulesTable(CQVRulesTableSet::Heads);
        CExoText head;
        if (heads != nullptr && heads->GetString(m_appearanceRecord.head, CExoText("Head"), head) &&
            IsResourceName(head)) {
            GetAnimationDriver()->LoadModel(head.GetChars(), CQVCAnimBase::kPartHead);
            TagModels();
        }
    }
    return true;
}

void CQVCCreature::SetNames(const CExoText& first, const CExoText& last)
{
    GetStats().SetFirstName(first);
    GetStats().SetLastName(last);
}

void CQVCCreature::SetSoundSet(std::uint16_t row, const CResName& file)
{
    m_soundSet.reset();
    m_soundSetRow = row;
    if (row != kNoSoundSet && file.IsSet()) {
        m_soundSet = std::make_unique<CSoundSet>(file);
    }
}

bool CQVCCreature::PlaySoundSetEntry(std::uint8_t entry, bool positional)
{
    if (m_soundSet == nullptr || m_soundSet->GetRes() == nullptr || m_soundSet->GetRes()->Pin() == nullptr) {
        return false;
    }
    // The file's situations count from 1.
    CTlkEntry line;
    const bool found = m_soundSet->GetEntry(entry + 1, line);
    m_soundSet->GetRes()->Unpin();
    if (!found || !IsResourceName(line.soundName.GetText())) {
        return false;
    }
    m_soundSetSource = std::make_unique<CExoSoundSource>(line.soundName);
    m_soundSetSource->SetPositional(positional);
    m_soundSetSource->SetPosition(GetPosition());
    m_soundSetSource->SetPriorityGroup(kSoundSetGroup);
    m_soundSetSource->Play();
    return true;
}

void CQVCCreature::StartAppearanceSound(const CResName& name)
{
    StopAppearanceSound();
    m_appearanceSound = std::make_unique<CExoSoundSource>(name);
    m_appearanceSound->SetPositional(true);
    m_appearanceSound->SetPosition(GetPosition());
    m_appearanceSound->SetLooping(true);
    m_appearanceSound->Play();
}

void CQVCCreature::StopAppearanceSound()
{
    if (m_appearanceSound != nullptr) {
        m_appearanceSound->Stop();
        m_appearanceSound.reset();
    }
}

void CQVCCreature::SetHandPowered(std::uint32_t slot, bool powered)
{
    m_handPowered[HandIndex(slot)] = powered;
}

bool CQVCCreature::IsHandPowered(std::uint32_t slot) const
{
    return m_handPowered[HandIndex(slot)];
}

void CQVCCreature::WieldItem(std::uint32_t slot, CQVCItem* item, bool powered)
{
    SetHandPowered(slot, powered);
    item->SetPoweredState(powered);
    // Without a body yet the item waits in the slot; the body's build hangs
    // it on the hand.
    if (GetModelPart(CQVCAnimBase::kPartModel) != nullptr) {
        item->SetWielderId(GetId());
        // The item leaves the area's scene for the hand, where a model of
        // it follows the body wherever its animations take the node.
        item->AttachToScene(nullptr);
    }
    SetEquippedItem(slot, item);
}

void CQVCCreature::RefreshWieldedModels()
{
    CQVCAnimBase* const driver = GetAnimationDriver();
    if (driver == nullptr) {
        return;
    }
    float scale = 1.0f;
    if (const C2DA* const appearances = GetRulesTable(CQVRulesTableSet::Appearance)) {
        appearances->GetFloat(m_appearance, CExoText("WEAPONSCALE"), scale);
    }
    if (!std::isfinite(scale) || scale <= 0.0f || scale > kMaxWeaponScale) {
        scale = 1.0f;
    }
    for (const std::uint32_t slot : {kSlotRightHand, kSlotLeftHand}) {
        const int hand = static_cast<int>(HandIndex(slot));
        const ObjectId shown = driver->GetWieldedItem(hand);
        CQVCItem* const item = GetEquippedItem(slot);
        if (item != nullptr && item->GetId() == shown && driver->GetWieldedModel(hand) != nullptr) {
            continue;
        }
        if (item != nullptr && item->GetModelName().IsSet()) {
            driver->AttachWieldedModel(item->GetId(), item->GetModelName().GetCString(), hand, scale);
        } else {
            driver->AttachWieldedModel(kInvalidObjectId, "", hand, 1.0f);
        }
        // The item that left the hand is no longer wielded by this creature,
        // unless the other hand holds it.
        const CGameObjectTable* const table = GetObjectTable();
        CGameObject* found = nullptr;
        if (shown != kInvalidObjectId && shown != GetEquippedItemId(kSlotRightHand) &&
            shown != GetEquippedItemId(kSlotLeftHand) && table != nullptr) {
            table->GetObject(shown, found);
        }
        if (CQVCItem* const left = found != nullptr ? found->AsClientItem() : nullptr;
            left != nullptr && left->GetWielderId() == GetId()) {
            left->SetWielderId(kInvalidObjectId);
        }
    }
}
