#include "server/world/CQVSArea.h"

#include "server/creatures/CQVSCreature.h"

#include <gtest/gtest.h>

namespace {

TEST(CQVSAreaTest, IgnoreListHoldsTheObjectOrNot)
{
    CQVSCreature inList;
    CQVSCreature other;
    CQVSCreature last;
    CExoArray<CQVSObject*> list;
    list.Add(&other);
    list.Add(&inList);
    list.Add(&last);
    CExoArray<CQVSObject*> empty;

    CQVSArea area(kInvalidObjectId);
    CQVArea& base = area;
    struct Case {
        const char* what;
        const CQVSObject* object;
        const CExoArray<CQVSObject*>* list;
        std::int32_t expected;
    };
    CQVSCreature stranger;
    const Case cases[] = {
        {"in the list", &inList, &list, 1},
        {"last of the list", &last, &list, 1},
        {"not in the list", &stranger, &list, 0},
        {"empty list", &inList, &empty, 0},
        {"no list", &inList, nullptr, 0},
        {"no object", nullptr, &list, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base.IsInIgnoreList(c.object, c.list), c.expected) << c.what;
    }
}

TEST(CQVSAreaTest, AreaIsAServerAreaObjectWithTheSharedBase)
{
    CQVSArea area(0x20);
    CGameObject& object = area;
    EXPECT_EQ(object.AsServerArea(), &area);
    EXPECT_EQ(object.AsClientArea(), nullptr);
    EXPECT_EQ(object.GetObjectType(), kObjectTypeArea);
    EXPECT_EQ(object.GetId(), 0x20u);
    EXPECT_EQ(area.GetProperties().shadowOpacity, 50);
}

} // namespace
