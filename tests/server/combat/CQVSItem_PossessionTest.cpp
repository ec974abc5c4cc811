// Items changing hands: acquire, loss and disturbed events, feedback and
// the flags a player character's pick-up sets.
#include <gtest/gtest.h>

#include "ItemFixture.h"

namespace {

class ItemPossessionTest : public ItemFixture {
protected:
    // Made on first use and then kept, so that repeated calls within a test name the same
    // creature.
    CQVSCreature& Other()
    {
        if (m_other == nullptr) {
            m_other = &Make<CQVSCreature>(2.0f);
        }
        return *m_other;
    }

    // With dieWhenEmpty at 1 the placeable acts as a body bag, which is not told of an item
    // leaving it.
    CQVSPlaceable& Crate(std::int32_t dieWhenEmpty)
    {
        CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
        crate.hasInventory = 1;
        crate.dieWhenEmpty = dieWhenEmpty;
        return crate;
    }

    // The fifth value names the new owner. Lost leaves it at its default, as that event names no
    // one.
    PostedEvent Acquired(const CQVSItem& item, ObjectId owner) const
    {
        return {item.GetId(), ModuleId(), CQVSItem::kScriptEventAcquired, item.GetId(), owner};
    }
    PostedEvent Lost(const CQVSItem& item) const
    {
        return {item.GetId(), ModuleId(), CQVSItem::kScriptEventLost, item.GetId()};
    }

    CQVSCreature* m_other = nullptr;
};

TEST_F(ItemPossessionTest, HandingAnItemOverPostsLossThenAcquisition)
{
    CQVSItem* const item = NewItem(kMedpack);
    // Set directly, so the hand-over starts from a known holder with no events posted yet.
    item->possessor = Hero().GetId();
    item->ChangePossessor(Other().GetId(), 1, 1);
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{Lost(*item), Acquired(*item, Other().GetId())}));
    // Only the hero's side gets feedback: one message for the loss here and one for the receipt
    // below, with none for the other creature.
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSItem::kFeedbackItemLost});
    EXPECT_EQ(item->possessor, Other().GetId());
    ClearEvents();

    item->ChangePossessor(Hero().GetId(), 1, 1);
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{Lost(*item), Acquired(*item, Hero().GetId())}));
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSItem::kFeedbackItemReceived});
    ClearEvents();

    // The same possessor again: acquired, whatever the flags say, and no
    // feedback.
    item->ChangePossessor(Hero().GetId(), 0, 1);
    EXPECT_EQ(ScriptEvents(), std::vector<PostedEvent>{Acquired(*item, Hero().GetId())});
    EXPECT_TRUE(Feedback().empty());
}

TEST_F(ItemPossessionTest, APlayerCharactersPickUpMakesTheItemDropable)
{
    CQVSItem* const item = NewItem(kMedpack);
    // Both flags are cleared first, so that finding them set at the end can only come from the
    // change of possessor.
    item->SetFlag(CQVSItem::kFlagDropable, false);
    item->SetFlag(CQVSItem::kFlagPickpocketable, false);
    item->ChangePossessor(Other().GetId(), 0, 0);
    EXPECT_FALSE(item->HasFlag(CQVSItem::kFlagDropable)) << "not a player character";
    item->ChangePossessor(Hero().GetId(), 0, 0);
    EXPECT_TRUE(item->HasFlag(CQVSItem::kFlagDropable));
    EXPECT_TRUE(item->HasFlag(CQVSItem::kFlagPickpocketable));
}

TEST_F(ItemPossessionTest, PlaceablesHearOfTheirInventory)
{
    CQVSPlaceable& crate = Crate(0);
    CQVSItem* const item = NewItem(kMedpack);
    item->possessor = crate.GetId();
    item->ChangePossessor(Hero().GetId(), 1, 0);
    // The last value tells the direction, 1 for taken out and 0 for put in. The first names who
    // did it: the hero, both when taking the item here and when giving it back below.
    const PostedEvent removed{Hero().GetId(), crate.GetId(), CQVSItem::kScriptEventDisturbed, item->GetId(),
                              kInvalidObjectId, 1};
    // No loss is posted for the crate: a placeable hears of the change through the disturbed event
    // instead, which comes after the acquisition.
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{Acquired(*item, Hero().GetId()), removed}));
    ClearEvents();

    item->ChangePossessor(crate.GetId(), 1, 0);
    const PostedEvent added{Hero().GetId(), crate.GetId(), CQVSItem::kScriptEventDisturbed, item->GetId(),
                            kInvalidObjectId, 0};
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{Lost(*item), added}));
    ClearEvents();

    item->ChangePossessor(kInvalidObjectId, 1, 0);
    EXPECT_TRUE(ScriptEvents().empty()) << "to the ground: no owner to name";

    CQVSPlaceable& bag = Crate(1);
    item->possessor = bag.GetId();
    item->ChangePossessor(crate.GetId(), 1, 0);
    // With no creature in the exchange, the bag itself is named as the source, and neither loss
    // nor acquisition is posted.
    const PostedEvent fromBag{bag.GetId(), crate.GetId(), CQVSItem::kScriptEventDisturbed, item->GetId(),
                              kInvalidObjectId, 0};
    EXPECT_EQ(ScriptEvents(), std::vector<PostedEvent>{fromBag}) << "the body bag hears nothing";
}

TEST_F(ItemPossessionTest, APreviousHolderThatIsNotTheStoredOneSuppressesTheChange)
{
    CQVSItem* const item = NewItem(kMedpack);
    item->possessor = Other().GetId();
    const CQVSPlaceable& crate = Crate(0);
    // The fourth argument names a previous holder other than the stored one. The crate gets the
    // removal event, the stored creature gets no loss, and no feedback goes out although the flags
    // are on. The possessor is updated all the same.
    item->ChangePossessor(Hero().GetId(), 1, 1, crate.GetId());
    const PostedEvent removed{Hero().GetId(), crate.GetId(), CQVSItem::kScriptEventDisturbed, item->GetId(),
                              kInvalidObjectId, 1};
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{Acquired(*item, Hero().GetId()), removed}))
        << "no loss from the creature that did not hold it";
    EXPECT_TRUE(Feedback().empty());
    EXPECT_EQ(item->possessor, Hero().GetId());
}

} // namespace
