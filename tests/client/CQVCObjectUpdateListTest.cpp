// The client object update list: the rotating order of its updates, the
// cursor as objects leave, and the module's update after the objects.
#include "client/CQVCObjectUpdateList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/CQVCArea.h"
#include "client/CQVCModule.h"
#include "client/CQVCObject.h"
#include "game/CGameObjectTable.h"
#include "render/scene/Camera.h"

namespace {

// A client object that writes its name into the log when updated.
class LoggedObject : public CQVCObject {
public:
    LoggedObject(std::string name, std::vector<std::string>& log)
        : CQVCObject(kObjectTypePlaceable), m_name(std::move(name)), m_log(log)
    {
    }
    void Update(float) override { m_log.push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class CQVCObjectUpdateListTest : public testing::Test {
protected:
    LoggedObject& Make(const char* name, ObjectId id)
    {
        auto object = std::make_unique<LoggedObject>(name, m_log);
        object->SetObjectId(id);
        EXPECT_TRUE(object->AddToObjectTable(m_table));
        EXPECT_EQ(m_list.AddObject(*object), 1);
        return *object.release();
    }
    std::vector<std::string> Pass()
    {
        m_log.clear();
        m_list.UpdateObjects(nullptr, 0.1f);
        return m_log;
    }

    std::vector<std::string> m_log;
    CGameObjectTable m_table{1};
    CQVCObjectUpdateList m_list{m_table};
};

using Order = std::vector<std::string>;

TEST_F(CQVCObjectUpdateListTest, EachPassStartsOneObjectFurtherOn)
{
    LoggedObject& a = Make("A", 0x80000001);
    Make("B", 0x80000002);
    Make("C", 0x80000003);
    EXPECT_EQ(m_list.GetCursorId(), a.GetId()) << "the first object added takes the cursor";
    EXPECT_EQ(Pass(), (Order{"B", "C", "A"}));
    EXPECT_EQ(Pass(), (Order{"C", "A", "B"}));
    EXPECT_EQ(m_list.AddObject(a), 0) << "an id listed already";
    EXPECT_EQ(m_list.GetCount(), 3);
}

TEST_F(CQVCObjectUpdateListTest, ObjectsThatGoLeaveTheListAndMoveTheCursorOn)
{
    LoggedObject& a = Make("A", 0x80000001);
    LoggedObject& b = Make("B", 0x80000002);
    LoggedObject& c = Make("C", 0x80000003);
    delete &a;
    EXPECT_EQ(m_list.GetCursorId(), b.GetId()) << "the cursor's object went: it moves on";
    EXPECT_EQ(m_list.GetCount(), 2);
    EXPECT_EQ(Pass(), (Order{"C", "B"}));
    // Removing the last node under the cursor wraps it to the head.
    EXPECT_EQ(m_list.GetCursorId(), c.GetId());
    EXPECT_EQ(m_list.RemoveObject(c), 0);
    EXPECT_EQ(m_list.RemoveObject(c), 1) << "not listed any more";
    EXPECT_EQ(m_list.GetCursorId(), b.GetId());
    delete &b;
    EXPECT_EQ(m_list.GetCursorId(), kInvalidObjectId) << "the only object went";
    EXPECT_EQ(Pass(), Order{});
    delete &c;
}

TEST_F(CQVCObjectUpdateListTest, AMissingObjectTakesItsTurnAndAnEmptyListStillRunsTheModule)
{
    Make("A", 0x80000001);
    LoggedObject& b = Make("B", 0x80000002);
    Make("C", 0x80000003);
    // B leaves the table but stays listed: a pass that starts on it updates
    // nothing, and in the next its turn passes without it.
    m_table.RemoveObject(b.GetId());
    EXPECT_EQ(Pass(), Order{});
    EXPECT_EQ(Pass(), (Order{"C", "A"}));
    ObjectId id = b.GetId();
    ASSERT_EQ(m_table.AddObjectWithId(id, &b), CGameObjectTable::kResultOk);

    // The module's update runs after the objects, also with none listed.
    CQVCObjectUpdateList empty(m_table);
    CQVCModule module;
    module.CreateCamera();
    module.SetArea(std::make_unique<CQVCArea>());
    const float before = module.GetCamera()->GetPosition().z;
    empty.UpdateObjects(&module, 0.1f);
    EXPECT_NE(module.GetCamera()->GetPosition().z, before) << "the stick camera took its place";
}

} // namespace
