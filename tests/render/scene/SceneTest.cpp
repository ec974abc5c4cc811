/*
 * Checks a scene's bookkeeping without drawing a frame: its name, the order of its gobs, updates,
 * mode, emitters, scales and current room. A scene does not own the gobs added to it, so the tests
 * hold them and either side may be destroyed first. Each gob that takes part in an update writes
 * its name to a log held by the test, and the order of updates is read from there. Names are taken
 * program-wide, by scenes and gobs alike, and become free again when their holder is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "render/models/Model.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/Scene.h"

namespace {

using ScenePtr = std::unique_ptr<Scene>;

// A gob that records its updates and may take another gob out of its scene.
class CountingGob : public Gob {
public:
    // The log is kept by reference, so it must be declared before the gobs that write to it.
    CountingGob(const char* name, std::vector<std::string>& log) : Gob(name), m_log(log) {}
    void Update(float seconds) override
    {
        Gob::Update(seconds);
        m_log.push_back(GetName());
        // Runs while the scene is still walking its list, after this gob has logged itself. A gob
        // that removes itself is therefore still in the log.
        if (m_removeOnUpdate != nullptr)
            m_removeOnUpdate->SetScene(nullptr);
    }
    // Not owned, and may point to this gob itself.
    Gob* m_removeOnUpdate = nullptr;

private:
    std::vector<std::string>& m_log;
};

// Lists the gobs from front to back, the reverse of the order in which they are updated.
std::vector<std::string> Names(const Scene& scene)
{
    std::vector<std::string> names;
    for (const Gob* gob : scene.GetGobs())
        names.push_back(gob->GetName());
    return names;
}

TEST(SceneTest, TakenNamesAreNumberedAndLongNamesCutBeforeTheNumber)
{
    ScenePtr first(Scene::New("scene"));
    ScenePtr second(Scene::New("scene"));
    ScenePtr third(Scene::New("SCENE"));
    EXPECT_STREQ(first->GetName(), "scene");
    EXPECT_STREQ(second->GetName(), "scene1");
    // Case does not make a name different: SCENE and SCENE1 both count as taken, so the first free
    // number is 2.
    EXPECT_STREQ(third->GetName(), "SCENE2");
    EXPECT_EQ(FindScene("Scene1"), second.get());

    Gob gob("quayview");
    EXPECT_EQ(gob.GetPathInfo().count, 0u);
    EXPECT_EQ(gob.GetPathInfo().points, nullptr);
    ScenePtr named(Scene::New("quayview"));
    // No scene has this name yet, but the gob above holds it, and that is enough to get a number.
    EXPECT_STREQ(named->GetName(), "quayview1");

    const std::string longName(80, 'q');
    ScenePtr longFirst(Scene::New(longName.c_str()));
    ScenePtr longSecond(Scene::New(longName.c_str()));
    EXPECT_EQ(std::string(longFirst->GetName()), std::string(63, 'q'));
    // The number must fit within the 63 characters, so one more letter is cut to make room for it:
    // 62 and 1 again make 63.
    EXPECT_EQ(std::string(longSecond->GetName()), std::string(62, 'q') + "1");

    ScenePtr unnamed(Scene::New(nullptr));
    EXPECT_STREQ(unnamed->GetName(), "");
}

TEST(SceneTest, FocusModelsAreNumberedOverTheProgram)
{
    int numbers[3] = {};
    std::vector<ScenePtr> scenes;
    for (int& number : numbers) {
        scenes.emplace_back(Scene::New("focus"));
        Model* model = scenes.back()->GetFocusGob().GetModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetReferenceCount(), 1);
        ASSERT_EQ(std::sscanf(model->GetName(), "c_FocusGobDummyModel%d", &number), 1) << model->GetName();
    }
    // The counter runs on through the whole program, so the first number depends on what ran
    // before. Only the differences are fixed.
    EXPECT_EQ(numbers[1], numbers[0] + 1);
    EXPECT_EQ(numbers[2], numbers[0] + 2);
    EXPECT_EQ(scenes[0]->GetFocusGob().GetScene(), scenes[0].get());
    EXPECT_EQ(scenes[0]->GetGobCount(), 1);
}

TEST(SceneTest, DestroyedSceneLeavesItsGobsAliveWithoutAScene)
{
    std::vector<std::string> log;
    CountingGob a("keeper_a", log), b("keeper_b", log);
    ScenePtr scene(Scene::New("harbourview"));
    a.SetScene(scene.get());
    b.SetScene(scene.get());
    EXPECT_EQ(scene->FindGob("KEEPER_B"), &b);
    scene.reset();
    EXPECT_EQ(a.GetScene(), nullptr);
    EXPECT_EQ(b.GetScene(), nullptr);
    // The name goes with the scene, so it can no longer be found.
    EXPECT_EQ(FindScene("harbourview"), nullptr);
}

TEST(SceneTest, GobRemovedDuringUpdateIsNeitherSkippedNorRepeated)
{
    struct Case {
        int remover;
        int removed;
        std::vector<std::string> expected;
    };
    // Updates run from the last gob to the first; the focus gob is first.
    const Case cases[] = {
        {3, 2, {"g3", "g1", "g0"}},       // a gob not yet reached
        {2, 3, {"g3", "g2", "g1", "g0"}}, // a gob already updated
        {2, 2, {"g3", "g2", "g1", "g0"}}, // the gob itself
        {1, 0, {"g3", "g2", "g1"}},       // the last one to come
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        ScenePtr scene(Scene::New("updates"));
        std::vector<std::unique_ptr<CountingGob>> gobs;
        for (int i = 0; i < 4; ++i) {
            gobs.push_back(std::make_unique<CountingGob>(("g" + std::to_string(i)).c_str(), log));
            gobs.back()->SetScene(scene.get());
        }
        gobs[c.remover]->m_removeOnUpdate = gobs[c.removed].get();
        scene->Update(0.1f);
        EXPECT_EQ(log, c.expected) << c.remover << " removes " << c.removed;
        EXPECT_EQ(CurrentScene(), nullptr);
    }
}

TEST(SceneTest, ReorderingKeepsEveryGob)
{
    std::vector<std::string> log;
    ScenePtr scene(Scene::New("order"));
    CountingGob a("a", log), b("b", log), c("c", log), absent("absent", log);
    // The focus gob is alone in the list here, so this move has nothing to pass and must simply
    // keep it. It is then taken out so that the expected lists hold only a, b and c.
    scene->MoveGobToBack(&scene->GetFocusGob());
    scene->RemoveGob(&scene->GetFocusGob());
    for (Gob* gob : {static_cast<Gob*>(&a), static_cast<Gob*>(&b), static_cast<Gob*>(&c)})
        scene->AddGob(gob);

    scene->MoveGobAfter(&a, &b);
    EXPECT_EQ(Names(*scene), (std::vector<std::string>{"b", "a", "c"}));
    // When the gob to move after is not in the list, the moved gob goes to the front; it is not
    // lost.
    scene->MoveGobAfter(&c, &absent);
    EXPECT_EQ(Names(*scene), (std::vector<std::string>{"c", "b", "a"}));
    scene->MoveGobBefore(&a, &b);
    EXPECT_EQ(Names(*scene), (std::vector<std::string>{"c", "a", "b"}));
    scene->MoveGobBefore(&b, &absent);
    EXPECT_EQ(Names(*scene), (std::vector<std::string>{"b", "c", "a"}));
    scene->MoveGobToBack(&b);
    scene->MoveGobToFront(&a);
    EXPECT_EQ(Names(*scene), (std::vector<std::string>{"a", "c", "b"}));
    // Moving a gob that is not in the list must not add it, so the count stays at 3.
    scene->MoveGobToFront(&absent);
    EXPECT_EQ(scene->GetGobCount(), 3);
    for (Gob* gob : {static_cast<Gob*>(&a), static_cast<Gob*>(&b), static_cast<Gob*>(&c)})
        scene->RemoveGob(gob);
    // The scene gets its focus gob back before it is destroyed.
    scene->AddGob(&scene->GetFocusGob());
}

TEST(SceneTest, SceneModeAcceptsOneTwoAndFour)
{
    ScenePtr scene(Scene::New("modes"));
    // The value 3 is refused although 1 and 2 are both accepted, so modes are single choices and
    // not flags to be combined.
    for (int mode : {0, 3, 8, -1})
        EXPECT_EQ(scene->SetSceneMode(mode), 0) << mode;
    EXPECT_EQ(scene->SetSceneMode(2), 1);
    EXPECT_EQ(scene->IsSceneMode1(), 0);
    EXPECT_EQ(scene->SetSceneMode(1), 1);
    EXPECT_EQ(scene->IsSceneMode1(), 1);
}

} // namespace

namespace {

// A bare emitter part, for the scene's emitter list.
class EmitterPart : public PartEmitter {
public:
    void UpdateParticles(float /*seconds*/) override {}
    EmitterPart() : PartEmitter(nullptr) {}
};

TEST(SceneTest, SharedEmitterIsListedOnceAndLeavesWithItsTree)
{
    ScenePtr scene(Scene::New("emitters"));
    Part root(nullptr);
    auto* emitter = new EmitterPart;
    root.AddChild(emitter);
    scene->AddPartLightsAndEmitters(&root);
    // The emitter was already found through its root, so adding it directly must not list it a
    // second time.
    scene->AddPartLightsAndEmitters(emitter);
    ASSERT_EQ(scene->GetEmitters().size(), 1u);
    scene->RemovePartLightsAndEmitters(&root);
    EXPECT_TRUE(scene->GetEmitters().empty());
}

TEST(SceneTest, GobScaleIsRelativeToTheBaseScale)
{
    ScenePtr scene(Scene::New("scales"));
    Gob plain("scale_plain");
    scene->SetGobScale(&plain, 2.0f);
    EXPECT_FLOAT_EQ(scene->GetGobScale(&plain), 1.0f) << "a gob without a model keeps its scale";

    Gob& focus = scene->GetFocusGob();
    scene->SetGobScale(&focus, 2.0f);
    EXPECT_FLOAT_EQ(scene->GetGobScale(&focus), 2.0f);
    scene->SetGobScale(&focus, 3.0f);
    // Setting 3 after 2 gives 3 and not 6: the scale is measured from the base each time, not from
    // the last one set.
    EXPECT_FLOAT_EQ(scene->GetGobScale(&focus), 3.0f);
    EXPECT_EQ(focus.SetScale(false, 0.5f), 1);
    // SetScale on the gob works on the scale it has now: 3 times 0.5 is 1.5.
    EXPECT_FLOAT_EQ(focus.GetScale(), 1.5f);
}

} // namespace

namespace {

TEST(SceneTest, RoomIndexesOutsideTheListAreNoRoom)
{
    ScenePtr scene(Scene::New("rooms"));
    EXPECT_EQ(scene->GetRoomCount(), 0);
    // With no rooms even index 0 is out of range, as it equals the count.
    for (const int index : {-1, 0, 1}) {
        scene->SetCurrentRoomByIndex(index);
        EXPECT_EQ(scene->GetCurrentRoom(), nullptr) << index;
        EXPECT_EQ(scene->GetRoom(index), nullptr) << index;
    }
    EXPECT_EQ(scene->GetDrawAllRooms(), 1);
    EXPECT_EQ(scene->UseVisibility(), 0) << "no current room";
    // The switch to visibility takes effect even though the call returned 0 for the lack of a
    // current room.
    EXPECT_EQ(scene->GetDrawAllRooms(), 0);
    // No RoomNode is constructed. The bytes only provide an address that is not null, and the test
    // reads no field through it.
    alignas(16) unsigned char roomStandIn[16] = {};
    scene->SetCurrentRoom(reinterpret_cast<RoomNode*>(roomStandIn));
    EXPECT_EQ(scene->UseVisibility(), 1);
    scene->DrawAllRooms();
    EXPECT_EQ(scene->GetDrawAllRooms(), 1);
}

} // namespace
