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


// Tracks what the creature owns and passes it on: gold, cards, carried items and default clothing.
// Gold and carried items of a player-controlled creature live in the party state whenever there is
// one; otherwise the creature's own goldHeld and repository serve. The gold methods and
// GetItemRepository make that choice anew on each call, so the other methods go through them
// instead of the fields. Sums are worked out in 64 bits and clamped before they are stored, as
// here, where the weight stops at 0.
void CQVSCreature::ReduceCarriedWeight(std::uint32_t tenths)
{
    equippedWeight = static_cast<std::int32_t>(
        std::max<std::int64_t>(0, static_cast<std::int64_t>(equippedWeight) - tenths));
}

namespace {

// Null while there is no server core; callers test for it and fall back to the creature's own data
// or do nothing.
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
    // Made on first request, so the method can return a reference in every case, also for a
    // player-controlled creature without a party state.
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

// A negative amount counts as 0, so this never takes gold. The notice reports the real gain: at 10
// below kMaxGold, adding 50 announces 10, and at the cap nothing is sent.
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

// Takes what is there and no more: with 30 held, removing 50 leaves 0 and reports 30 lost.
// Feedback goes out only for the value 1, unlike AddGold, which accepts any nonzero notice.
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

// The collection belongs to the party state, whether or not this creature is player-controlled. A
// negative card kind, or no party state, leaves everything unchanged.
void CQVSCreature::AddCardsToCollection(const CQVSItem& card)
{
    CQVSPartyState* const party = PartyState();
    const std::int32_t kind = card.GetCardKind();
    if (party == nullptr || kind < 0) {
        return;
    }
    // The whole stack counts: 3 held and a stack of 2 make 5.
    const std::int64_t count = static_cast<std::int64_t>(party->GetCardCount(kind)) + card.stackSize;
    party->SetCardCount(kind, static_cast<std::int32_t>(std::min<std::int64_t>(count, kMaxGold)));

    // The side deck the card game is played from comes with the first card.
    static constexpr std::int32_t kSideDeckBaseItem = 43;
    static constexpr const char* kSideDeckTemplate = "g_I_VosSidebd001";
    CQVItemRepository& carried = GetItemRepository(1);
    // One side deck is enough, so later cards stop here. If the template cannot be read below, the
    // cards stay counted and the next card tries again.
    if (carried.FindItemIdByBaseItem(kSideDeckBaseItem) != kInvalidObjectId) {
        return;
    }
    auto deck = std::make_unique<CQVSItem>();
    if (deck->ReadTemplate(CResName(kSideDeckTemplate)) == 0) {
        return;
    }
    CQVSItem* stored = deck.release();
    carried.StoreItem(stored, 1, 0, 0);
    // StoreItem may change the pointer, hence the second null test. The creature's id is set only
    // for its own repository, not for the shared one.
    if (stored != nullptr && !carried.IsParty()) {
        stored->possessor = GetId();
    }
}

void CQVSCreature::RemoveCardsFromCollection(const CQVSItem& card)
{
    CQVSPartyState* const party = PartyState();
    const std::int32_t kind = card.GetCardKind();
    if (party == nullptr || kind < 0) {
        return;
    }
    const std::int32_t held = party->GetCardCount(kind);
    // The clamp keeps the count from going below zero: with 2 held, a stack of 5 removes 2. It
    // needs held to be at least 0, since std::clamp requires ordered bounds.
    party->SetCardCount(kind, held - std::clamp(card.stackSize, 0, held));
}

// Makes a credits item and hands it to the ground, a creature or a container, returning 1 once it
// is handed over or queued. The unique_ptr keeps the item until then, so each failing return
// destroys it and costs the giver nothing.
std::int32_t CQVSCreature::GiveCredits(ObjectId target, const Vector& location, std::int32_t amount)
{
    static constexpr const char* kCreditsTemplate = "g_i_credits001";
    // Compared unsigned: no amount can be negative.
    const auto held = static_cast<std::uint32_t>(std::max(GetGoldHeld(), 0));
    // With 300 held, a request for 500 gives 300.
    const std::uint32_t given = std::min(static_cast<std::uint32_t>(amount), held);
    if (given == 0) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    auto credits = std::make_unique<CQVSItem>();
    if (server == nullptr || credits->ReadTemplate(CResName(kCreditsTemplate)) == 0) {
        return 0;
    }
    credits->stackSize = static_cast<std::int32_t>(given);
    // RunDropItemAction accepts an item as credits only if its possessor is the dropping creature,
    // so this must be set before the drop is requested.
    credits->possessor = GetId();
    if (target == kInvalidObjectId) {
        // The drop takes the credits from the creature as they land.
        if (RequestDropItem(credits->GetId(), location, 1) == 0) {
            return 0;
        }
        credits.release();
        return 1;
    }
    CGameObject* const object = server->FindGameObject(target);
    if (CQVSCreature* const receiver = object != nullptr ? object->AsServerCreature() : nullptr) {
        // The receiver's repository turns the credits into its gold; the
        // giver pays them.
        CQVSItem* stored = credits.get();
        if (receiver->GetItemRepository(1).StoreItem(stored, 1, 0, 0) == 0) {
            return 0;
        }
        credits.release();
        // Charged only after the receiver's repository has accepted the credits; a refusal returns
        // earlier with the gold untouched.
        RemoveGold(static_cast<std::int32_t>(given), 1);
        return 1;
    }
    const CQVSPlaceable* const placeable = object != nullptr ? object->AsServerPlaceable() : nullptr;
    const CQVSItem* const container = object != nullptr ? object->AsServerItem() : nullptr;
    if ((placeable != nullptr && placeable->hasInventory != 0) ||
        (container != nullptr && container->IsContainer())) {
        // The give action charges the giver once the target holds them.
        if (QueueGiveItemAction(credits->GetId(), target, -1, 0) == 0) {
            return 0;
        }
        credits.release();
        return 1;
    }
    return 0;
}

// Counts entries, not units: a stack of 10 adds 1, and the contents of a carried container are not
// looked into. For a player-controlled creature the carried part is the party's shared inventory.
std::int32_t CQVSCreature::CountItems(std::int32_t droppableOnly, std::int32_t repositoryOnly, std::int32_t skipPlot)
{
    const auto counts = [droppableOnly, skipPlot](const CQVSItem* item) {
        return item != nullptr && (droppableOnly == 0 || item->HasFlag(CQVSItem::kFlagDropable)) &&
               (skipPlot == 0 || item->plot == 0);
    };
    static constexpr std::int32_t kCountedSlots = 14;
    std::int32_t count = 0;
    // Slots are single bits, from 1 << 0 to 1 << 13. A nonzero repositoryOnly ends the loop before
    // its first pass.
    for (std::int32_t index = 0; repositoryOnly == 0 && index < kCountedSlots; ++index) {
        count += counts(GetInventory().GetEquippedItem(1u << index)) ? 1 : 0;
    }
    const CQVItemRepository& carried = GetItemRepository(1);
    for (std::int32_t position = 0; position < carried.GetCount(); ++position) {
        count += counts(carried.GetItemAt(position)) ? 1 : 0;
    }
    return count;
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
    // ReleaseItem is told to pass the item on, so it leaves the old possessor in place; the
    // assignment before EquipItem sets it for both the found and the newly made clothes.
    if (clothes != nullptr) {
        // Carried loose or in a carried container: it leaves either.
        ReleaseItem(clothes, 1, 0, nullptr);
    } else {
        auto made = std::make_unique<CQVSItem>();
        if (made->ReadTemplate(CResName(kDefaultClothing)) == 0) {
            // Cleared on failure too, so an unreadable template is not tried again until something
            // sets needsClothes.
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
