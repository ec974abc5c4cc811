/*
 * Checks how an object table files, finds, hands over and destroys objects, and which ids it gives
 * out. Objects are filed either under an id the caller names or under a fresh one from the low or
 * high range, and look-ups then show what the table holds. The test objects take themselves out of
 * their table when destroyed, so deleting one also tests removal. A filed object belongs to the
 * table until it is deleted, removed or taken; after a removal or a take the test must delete it.
 * Ids with bit 31 set go to a separate client bank, which a table built with 0 lacks.
 */
#include "game/CGameObjectTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kOk = CGameObjectTable::kResultOk;
constexpr std::int32_t kBadId = CGameObjectTable::kResultBadId;
constexpr std::int32_t kNullObject = CGameObjectTable::kResultNullObject;

// An object that keeps its id and, like every world object, removes itself
// from its table when destroyed; it counts its destruction. It may hold
// another object and destroy it with itself, as an area does its contents.
class TrackedObject : public CGameObject {
public:
    TrackedObject(CGameObjectTable* table, int* destroyed)
        : CGameObject(kObjectTypePlaceable, kInvalidObjectId), m_table(table), m_destroyed(destroyed)
    {
    }
    // The object leaves the table while its id is still readable. The result of the removal is
    // ignored, because an object that was refused, removed or taken is no longer filed. Deleting a
    // null m_held does nothing.
    ~TrackedObject() override
    {
        m_table->RemoveObject(GetId());
        delete m_held;
        ++*m_destroyed;
    }

    void AssignId(ObjectId id) override { SetId(id); }
    // The held object may be filed in the same table as well; its own destructor then takes it
    // out, so the table does not destroy it a second time.
    void Hold(CGameObject* object) { m_held = object; }

private:
    CGameObjectTable* m_table;
    int* m_destroyed;
    CGameObject* m_held = nullptr;
};

// Each helper makes a new object and offers it to the table, which owns it
// once it is filed; a refused object is destroyed at once.
class CGameObjectTableTest : public testing::Test {
protected:
    std::int32_t Insert(ObjectId id, CGameObject** filed = nullptr)
    {
        auto object = std::make_unique<TrackedObject>(&table, &destroyed);
        const std::int32_t result = table.InsertAtId(id, object.get());
        return Keep(result, id, std::move(object), filed);
    }

    // The id goes in by reference because the table rewrites it on success: 0x12 comes back as
    // 0x80000012, and that is the id the object must keep.
    std::int32_t AddWithId(ObjectId& id, CGameObject** filed = nullptr)
    {
        auto object = std::make_unique<TrackedObject>(&table, &destroyed);
        const std::int32_t result = table.AddObjectWithId(id, object.get());
        return Keep(result, id, std::move(object), filed);
    }

    ObjectId AddFresh(std::int32_t high)
    {
        auto object = std::make_unique<TrackedObject>(&table, &destroyed);
        ObjectId id = kInvalidObjectId;
        EXPECT_EQ(Keep(table.AddObject(id, object.get(), high), id, std::move(object), nullptr), kOk);
        return id;
    }

    // The table's result is dropped; null stands for an id that is not found.
    CGameObject* Lookup(ObjectId id)
    {
        CGameObject* object = nullptr;
        table.GetObject(id, object);
        return object;
    }

    // Declared before the table so that it is destroyed after it: the objects the table destroys
    // still add to this count.
    int destroyed = 0;
    CGameObjectTable table{1};

private:
    // The id is assigned only on success. A refused object keeps kInvalidObjectId, so its
    // destructor cannot remove the object that already holds the wanted id. Without the release,
    // the pointer would destroy an object the table has just filed.
    std::int32_t Keep(std::int32_t result, ObjectId id, std::unique_ptr<TrackedObject> object, CGameObject** filed)
    {
        if (result == kOk) {
            object->AssignId(id);
            if (filed) {
                *filed = object.get();
            }
            object.release();
        }
        return result;
    }
};

TEST_F(CGameObjectTableTest, FreshIdsCountUpInTheLowRangeAndDownInTheHighRange)
{
    EXPECT_EQ(AddFresh(0), 0x00000000u);
    EXPECT_EQ(AddFresh(0), 0x00000001u);
    EXPECT_EQ(AddFresh(1), 0x7FFFFFFFu);
    EXPECT_EQ(AddFresh(1), 0x7FFFFFFEu);
    for (const ObjectId id : {0x0u, 0x1u, 0x7FFFFFFFu, 0x7FFFFFFEu}) {
        ASSERT_NE(Lookup(id), nullptr) << std::hex << id;
        EXPECT_EQ(Lookup(id)->GetId(), id);
    }
}

TEST_F(CGameObjectTableTest, FreshIdsNeverFallOnAnIdInsertedBefore)
{
    struct Case {
        ObjectId inserted;
        std::int32_t high;
        ObjectId nextFresh;
    };
    const Case cases[] = {
        {500, 0, 501},
        {0x7FFFFFF0, 1, 0x7FFFFFEF},
        // Ids the counters have not reached yet leave the other range alone.
        {500, 1, 0x7FFFFFFF},
        {0x7FFFFFF0, 0, 0},
        // A client id moves only the client bank's counters.
        {0x80000500, 0, 0},
    };
    // Each case has its own table, so the counters start afresh. The objects are not deleted here,
    // as the table destroys them at the end of each pass.
    for (const Case& c : cases) {
        CGameObjectTable fresh(1);
        auto* inserted = new TrackedObject(&fresh, &destroyed);
        inserted->AssignId(c.inserted);
        ASSERT_EQ(fresh.InsertAtId(c.inserted, inserted), kOk);
        auto* added = new TrackedObject(&fresh, &destroyed);
        ObjectId id = kInvalidObjectId;
        ASSERT_EQ(fresh.AddObject(id, added, c.high), kOk);
        added->AssignId(id);
        EXPECT_EQ(id, c.nextFresh) << std::hex << c.inserted;
    }
}

TEST_F(CGameObjectTableTest, RefusedIdsAndNullObjectsChangeNothing)
{
    for (const ObjectId id : {0x05000000u, 0x7F000000u, 0x01000000u, 0xFF000000u}) {
        EXPECT_EQ(Insert(id), kBadId) << std::hex << id;
        ObjectId clientId = id;
        EXPECT_EQ(AddWithId(clientId), kBadId) << std::hex << id;
        EXPECT_EQ(clientId, id);
        EXPECT_EQ(Lookup(id), nullptr);
    }
    // Id 5 is a valid one, so the null object alone causes these refusals.
    ObjectId id = 5;
    EXPECT_EQ(table.InsertAtId(id, nullptr), kNullObject);
    EXPECT_EQ(table.AddObjectWithId(id, nullptr), kNullObject);
    EXPECT_EQ(id, 5u);
    EXPECT_EQ(table.AddObject(id, nullptr, 0), kNullObject);
    EXPECT_EQ(id, 5u);
    EXPECT_EQ(Lookup(5), nullptr);
    // Had a refused call with id 5 moved the low counter, the next fresh id would be 6 instead of
    // 0.
    EXPECT_EQ(AddFresh(0), 0u);
    EXPECT_EQ(AddFresh(1), 0x7FFFFFFFu);
}

TEST_F(CGameObjectTableTest, ClientCopyIsFiledUnderTheServerIdWithBitThirtyOne)
{
    CGameObject* serverObject = nullptr;
    CGameObject* clientCopy = nullptr;
    ASSERT_EQ(Insert(0x12, &serverObject), kOk);
    ObjectId id = 0x12;
    ASSERT_EQ(AddWithId(id, &clientCopy), kOk);
    EXPECT_EQ(id, 0x80000012u);
    EXPECT_EQ(Lookup(0x80000012), clientCopy);
    EXPECT_EQ(Lookup(0x12), serverObject);

    // Each bank counts its own ids.
    ObjectId high = 0x7FFFFFF0;
    // This one is filed as 0xFFFFFFF0 in the client bank. The server bank's high counter has not
    // moved and still starts at 0x7FFFFFFF, while its low counter follows the 0x12 inserted above.
    ASSERT_EQ(AddWithId(high), kOk);
    EXPECT_EQ(AddFresh(0), 0x13u);
    EXPECT_EQ(AddFresh(1), 0x7FFFFFFFu);

    delete serverObject;
    EXPECT_EQ(Lookup(0x80000012), clientCopy);
    EXPECT_EQ(Lookup(0x12), nullptr);
}

TEST_F(CGameObjectTableTest, DuplicateIdsAreRefusedAndTheFirstObjectStays)
{
    CGameObject* first = nullptr;
    ASSERT_EQ(Insert(7, &first), kOk);
    EXPECT_EQ(Insert(7), kBadId);
    EXPECT_EQ(Lookup(7), first);

    CGameObject* copy = nullptr;
    ObjectId id = 0x20;
    ASSERT_EQ(AddWithId(id, &copy), kOk);
    // 0x20 maps to 0x80000020, which the first copy holds. The refusal leaves the caller's id as
    // it was, without bit 31.
    ObjectId again = 0x20;
    EXPECT_EQ(AddWithId(again), kBadId);
    EXPECT_EQ(again, 0x20u);
    EXPECT_EQ(Insert(0x80000020), kBadId);
    EXPECT_EQ(Lookup(0x80000020), copy);

    // With the first copy gone, a duplicate filed behind it in the chain would now be found.
    delete copy;
    EXPECT_EQ(Lookup(0x80000020), nullptr) << "a refused duplicate was filed after all";
}

TEST_F(CGameObjectTableTest, IdsSharingAChainAreFoundAndRemovedSeparately)
{
    // All four ids have zero in their low twelve bits and differ only above them. They are
    // inserted out of numerical order, so the chain cannot rely on the order of arrival.
    const ObjectId ids[] = {0x0000, 0x2000, 0x1000, 0x7FFFF000};
    CGameObject* stored[4] = {};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Insert(ids[i], &stored[i]), kOk);
    }
    ASSERT_EQ(table.RemoveObject(0x1000), kOk);
    EXPECT_EQ(table.RemoveObject(0x1000), kBadId);
    // The table gave this object up in the removal above, so the test deletes it; the destructor's
    // own attempt to remove 0x1000 then finds nothing.
    delete stored[2];
    EXPECT_EQ(Lookup(0x0000), stored[0]);
    EXPECT_EQ(Lookup(0x2000), stored[1]);
    EXPECT_EQ(Lookup(0x1000), nullptr);
    EXPECT_EQ(Lookup(0x7FFFF000), stored[3]);
    EXPECT_EQ(Lookup(0x3000), nullptr);

    // The chain's first id leaves, and a new first one comes ahead of the
    // rest.
    delete stored[3];
    EXPECT_EQ(Lookup(0x7FFFF000), nullptr);
    EXPECT_EQ(Lookup(0x2000), stored[1]);
    CGameObject* ahead = nullptr;
    ASSERT_EQ(Insert(0x3000, &ahead), kOk);
    EXPECT_EQ(Lookup(0x3000), ahead);
    EXPECT_EQ(Lookup(0x2000), stored[1]);
    EXPECT_EQ(Lookup(0x0000), stored[0]);
    delete ahead;
    delete stored[1];
    EXPECT_EQ(Lookup(0x3000), nullptr);
    EXPECT_EQ(Lookup(0x2000), nullptr);
    EXPECT_EQ(Lookup(0x0000), stored[0]);
}

TEST_F(CGameObjectTableTest, AGrowingTableKeepsFindingEveryIdOfBothBanks)
{
    // Past one object a chain the chains double, more than once here.
    constexpr std::size_t kObjects = 4 * 2 * 2 * CGameObjectTable::kChainsPerBank + 5;
    std::vector<ObjectId> ids;
    for (std::size_t index = 0; index < kObjects; ++index) {
        // Indices 0, 3, 6 and so on draw from the high range, the others from the low one. The low
        // indices begin 1, 2, 4, 5, 7, so ids[7] is 4 and ids[8] is 5.
        ids.push_back(index % 3 == 0 ? AddFresh(1) : AddFresh(0));
    }
    ObjectId client = 0x123;
    CGameObject* copy = nullptr;
    ASSERT_EQ(AddWithId(client, &copy), kOk);
    for (const ObjectId id : ids) {
        ASSERT_NE(Lookup(id), nullptr) << id;
        EXPECT_EQ(Lookup(id)->GetId(), id);
    }
    EXPECT_EQ(Lookup(client), copy);
    CGameObject* const removed = Lookup(ids[7]);
    ASSERT_EQ(table.RemoveObject(ids[7]), kOk);
    delete removed;
    EXPECT_EQ(Lookup(ids[7]), nullptr);
    EXPECT_NE(Lookup(ids[8]), nullptr);
}

TEST_F(CGameObjectTableTest, TakeAndGetAnswerUnknownIds)
{
    CGameObject* object = nullptr;
    ASSERT_EQ(Insert(42, &object), kOk);

    // The pointer starts non-null to show that GetObject clears it for an unknown id, whereas
    // TakeObject below leaves its argument alone.
    CGameObject* found = object;
    EXPECT_EQ(table.GetObject(43, found), kBadId);
    EXPECT_EQ(found, nullptr);

    CGameObject* taken = nullptr;
    EXPECT_EQ(table.TakeObject(42, taken), kOk);
    EXPECT_EQ(taken, object);
    CGameObject* untouched = object;
    EXPECT_EQ(table.TakeObject(42, untouched), kBadId);
    EXPECT_EQ(untouched, object);
    EXPECT_EQ(Lookup(42), nullptr);
    delete taken;
}

TEST_F(CGameObjectTableTest, UsedUpRangesHandOutNoMoreIds)
{
    // Inserting an id moves its range's counter past it, as 500 leads to 501. Taking the last id
    // of each range in counting order therefore uses up both without filling them.
    ASSERT_EQ(Insert(kLowRangeLast), kOk);
    ASSERT_EQ(Insert(kHighRangeFirst), kOk);
    // It can live on the stack only because both calls refuse it; a filed object would be the
    // table's to delete.
    TrackedObject spare(&table, &destroyed);
    for (const std::int32_t high : {0, 1}) {
        ObjectId id = kInvalidObjectId;
        EXPECT_EQ(table.AddObject(id, &spare, high), kBadId) << high;
        EXPECT_EQ(id, kInvalidObjectId);
    }
}

TEST(CGameObjectTableSmallTest, TableWithoutTheClientBankRefusesClientIds)
{
    int destroyed = 0;
    CGameObjectTable table(0);
    // The same object is offered three times. The two refusals leave it with the test, and the
    // last insert under 0x12 hands it to the table, which destroys it.
    auto* object = new TrackedObject(&table, &destroyed);
    ObjectId id = 0x12;
    EXPECT_EQ(table.AddObjectWithId(id, object), CGameObjectTable::kResultBadId);
    EXPECT_EQ(id, 0x12u);
    EXPECT_EQ(table.InsertAtId(0x80000005, object), CGameObjectTable::kResultBadId);
    CGameObject* found = object;
    EXPECT_EQ(table.GetObject(0x80000005, found), CGameObjectTable::kResultBadId);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(table.RemoveObject(0x80000005), CGameObjectTable::kResultBadId);
    object->AssignId(0x12);
    EXPECT_EQ(table.InsertAtId(0x12, object), CGameObjectTable::kResultOk);
}

TEST(CGameObjectTableLifetimeTest, DestroyingTheTableDestroysTheObjectsStillInIt)
{
    int destroyed = 0;
    {
        CGameObjectTable table(1);
        // Three objects share chain 0; one of them destroys another as it
        // goes, whose id then leaves the chain the table is emptying.
        std::vector<TrackedObject*> objects;
        for (const ObjectId id : {0x0000u, 0x1000u, 0x2000u, 0x80000003u}) {
            auto* object = new TrackedObject(&table, &destroyed);
            object->AssignId(id);
            ASSERT_EQ(table.InsertAtId(id, object), CGameObjectTable::kResultOk);
            objects.push_back(object);
        }
        // 0x2000 now destroys 0x1000 along with itself, whichever of the two the table reaches
        // first.
        objects[2]->Hold(objects[1]);
        // One object leaves before the table goes.
        delete objects[0];
        EXPECT_EQ(destroyed, 1);
    }
    // One was deleted by hand and three went with the table, the client object among them.
    // Destroying the held object twice would count 5.
    EXPECT_EQ(destroyed, 4);
}

}  // namespace
