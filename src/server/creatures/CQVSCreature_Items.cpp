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

CQVItemRepository& CQVSCreature::GetItemRepository(std::int32_t)
{
    if (m_itemRepository == nullptr) {
        m_itemRepository.reset(new CQVItemRepository(GetId(), 0));
    }
    return *m_itemRepository;
}

void CQVSCreature::ReduceCarriedWeight(std::uint32_t tenths)
{
    equippedWeight = static_cast<std::int32_t>(
        std::max<std::int64_t>(0, static_cast<std::int64_t>(equippedWeight) - tenths));
}

namespace {

CQVSPartyState* PartyState()
{
    CServerAppCore* const core = ItemWorld::Core();
    return core == nullptr ? nullptr : &core->GetPartyState();
}

} // namespace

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

void CQVSCreature::AddCardGameCard(const CQVSItem& card)
{
    CQVSPartyState* const party = PartyState();
    if (party == nullptr) {
        return;
    }
    const std::int64_t count = static_cast<std::int64_t>(party->GetCardCount(card.modelVariation)) + card.stackSize;
    party->SetCardCount(card.modelVariation, static_cast<std::int32_t>(std::min<std::int64_t>(count, kMaxGold)));
}

void CQVSCreature::ReleaseItem(CQVSItem* item, std::int32_t passOn, std::int32_t feedback, CQVSItem** released)
{
    if (item == nullptr) {
        return;
    }
    GetInventory().RemoveItem(item);
    if (GetItemRepository().ExtractItem(item) == 0) {
        CServerExoApp* const server = ItemWorld::Server();
        CQVSItem* const container = server == nullptr ? nullptr : server->FindItem(item->possessor);
        if (container != nullptr && container->GetContainer() != nullptr && container->possessor == GetId()) {
            container->GetContainer()->ExtractItem(item);
        }
    }
    if (passOn == 0) {
        item->ChangePossessor(kInvalidObjectId, 1, feedback);
    }
    if (released != nullptr) {
        *released = item;
    }
}

void CQVSCreature::ReceiveItem(CQVSItem*& item, CQVSItem* container)
{
    if (item == nullptr) {
        return;
    }
    CServerExoApp* const server = ItemWorld::Server();
    CGameObject* const holder = server == nullptr ? nullptr : server->FindGameObject(item->possessor);
    if (holder == nullptr) {
        item->RemoveFromArea();
    } else if (CQVSCreature* const creature = holder->AsServerCreature()) {
        creature->ReleaseItem(item, 1, 1, nullptr);
    } else if (CQVSItem* const carrier = holder->AsServerItem()) {
        if (carrier->GetContainer() != nullptr) {
            carrier->GetContainer()->ExtractItem(item);
        }
    } else if (CQVSPlaceable* const placeable = holder->AsServerPlaceable()) {
        placeable->GetItemRepository().ExtractItem(item);
    }
    CQVSItem* const moving = item;
    const bool intoContainer = container != nullptr && container->GetContainer() != nullptr;
    CQVItemRepository& target = intoContainer ? *container->GetContainer() : GetItemRepository(1);
    target.StoreItem(item, 1, 0, 1);
    if (item == moving && !target.IsParty()) {
        item->ChangePossessor(intoContainer ? container->GetId() : GetId(), 1, 1);
    }
}
