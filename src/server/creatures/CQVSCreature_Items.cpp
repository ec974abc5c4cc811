// The creature's items: its repository and equipment, credits and cards,
// feedback to its player, and items coming and going.
#include <algorithm>
#include <memory>

#include "server/app/CQVSPartyState.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemWorld.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSPlaceable.h"


void CQVSCreature::ReduceCarriedWeight(std::uint32_t tenths)
{
    equippedWeight = static_cast<std::int32_t>(
        std::max<std::int64_t>(0, static_cast<std::int64_t>(equippedWeight) - tenths));
}

namespace {

CQVSPartyState* PartyState()
{
    CServerAppCore* const core = GetServerAppCore();
    return core == nullptr ? nullptr : &core->GetPartyState();
}

} // namespace

CQVItemRepository& CQVSCreature::GetItemRepository(std::int32_t party)
{
    // The party's members carry the one shared inventory; asked without the
    // party flag, a member still answers with its own repository, which is
    // where its items wait until they are merged in.
    if (party != 0 && IsPlayerControlled()) {
        if (CQVSPartyState* const state = PartyState()) {
            return state->GetPartyInventory();
        }
    }
    if (m_itemRepository == nullptr) {
        m_itemRepository.reset(new CQVItemRepository(GetId(), 0));
    }
    return *m_itemRepository;
}

std::int32_t CQVSCreature::GetGoldHeld() const
{
    const CQVSPartyState* const party = IsPlayerControlled() ? PartyState() : nullptr;
    return party != nullptr ? static_cast<std::int32_t>(party->GetGold()) : goldHeld;
}

void CQVSCreature::AddGold(std::int32_t amount, std::int32_t notice)
{
    const std::int32_t before = GetGoldHeld();
    const std::int64_t total = static_cast<std::int64_t>(before) + std::max(amount, 0);
    const auto after = static_cast<std::int32_t>(std::min<std::int64_t>(total, kMaxGold));
    CQVSPartyState* const party = IsPlayerControlled() ? PartyState() : nullptr;
    if (party != nullptr) {
        party->SetGold(static_cast<std::uint32_t>(after));
    } else {
        goldHeld = after;
    }
    if (notice != 0 && after != before) {
        auto data = std::make_unique<CQVMessageData>();
        data->SetInt(0, after - before);
        NotifyFeedback(kFeedbackGoldGained, std::move(data));
    }
}

void CQVSCreature::RemoveGold(std::int32_t amount, std::int32_t feedback)
{
    const std::int32_t before = GetGoldHeld();
    const std::int64_t total = static_cast<std::int64_t>(before) - amount;
    const auto after = static_cast<std::int32_t>(std::clamp<std::int64_t>(total, 0, kMaxGold));
    SetGoldHeld(after);
    if (feedback == 1 && after != before) {
        auto data = std::make_unique<CQVMessageData>();
        data->SetInt(0, before - after);
        NotifyFeedback(kFeedbackGoldLost, std::move(data));
    }
}

void CQVSCreature::SetGoldHeld(std::int32_t amount)
{
    const auto held = static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, 0, kMaxGold));
    CQVSPartyState* const party = IsPlayerControlled() ? PartyState() : nullptr;
    if (party != nullptr) {
        party->SetGold(static_cast<std::uint32_t>(held));
    } else {
        goldHeld = held;
    }
}

void CQVSCreature::AddCardGameCard(const CQVSItem& card)
{
    CQVSPartyState* const party = PartyState();
    if (party == nullptr) {
        return;
    }
    const std::int64_t count = static_cast<std::int64_t>(party->GetCardCount(card.modelVariation)) + card.stackSize;
    party->SetCardCount(card.modelVariation, static_cast<std::int32_t>(std::min<std::int64_t>(count, kMaxGold)));

    // The side deck the card game is played from comes with the first card.
    static constexpr std::int32_t kSideDeckBaseItem = 43;
    static constexpr const char* kSideDeckTemplate = "g_I_VosSidebd001";
    CQVItemRepository& carried = GetItemRepository(1);
    if (carried.FindItemIdByBaseItem(kSideDeckBaseItem) != kInvalidObjectId) {
        return;
    }
    auto deck = std::make_unique<CQVSItem>();
    if (deck->ReadTemplate(CResName(kSideDeckTemplate)) == 0) {
        return;
    }
    CQVSItem* stored = deck.release();
    carried.StoreItem(stored, 1, 0, 0);
    if (stored != nullptr && !carried.IsParty()) {
        stored->possessor = GetId();
    }
}

void CQVSCreature::EnsureDefaultClothing()
{
    static constexpr const char* kDefaultClothing = "g_a_clothes01";
    if (needsClothes == 0) {
        return;
    }
    CQVItemRepository& carried = GetItemRepository(1);
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* clothes =
        server != nullptr ? server->FindItem(carried.FindItemIdByTag(CExoText(kDefaultClothing))) : nullptr;
    if (clothes != nullptr) {
        // Carried loose or in a carried container: it leaves either.
        ReleaseItem(clothes, 1, 0, nullptr);
    } else {
        auto made = std::make_unique<CQVSItem>();
        if (made->ReadTemplate(CResName(kDefaultClothing)) == 0) {
            needsClothes = 0;
            return;
        }
        made->flags |= CQVSItem::kFlagDropable;
        clothes = made.release();
    }
    clothes->possessor = GetId();
    EquipItem(CQVInventory::kSlotBody, clothes, 1, 0, 0);
    needsClothes = 0;
}
