#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "render/device/VertexProgram.h"
#include "render/scene/Gob.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"

namespace {

// Records the light set-ups a bind asks for and writes a marker as its
// light code.
class RecordingLightManager : public LightManager {
public:
    char* AppendLightProgramText(char* buffer, std::size_t size, int lightCount) override
    {
        ++appends;
        lastAppendCount = lightCount;
        std::strncat(buffer, lightCode.c_str(), size - std::strlen(buffer) - 1);
        return buffer;
    }
    void LoadLightProgramConstants(int lightCount, int useDynamicList) override
    {
        loads.push_back({lightCount, useDynamicList});
    }

    struct Load {
        int lightCount;
        int useDynamicList;
        bool operator==(const Load&) const = default;
    };
    std::string lightCode = "LIGHTS;\n";
    int appends = 0;
    int lastAppendCount = 0;
    std::vector<Load> loads;
};

class VertexProgramTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        GLRender::SetupDevice();
        ASSERT_TRUE(GLRender::HasDepthTexturePath());
        // Light 0 on: a loaded object does not skip its rebuild for it.
        EnableLight0();
        mesh.SetGob(&gob);
    }

    std::string Assembled(const VertexProgram& program) { return program.GetAssembledText(); }

    RecordingLightManager lights;
    Gob gob{"vp_gob"};
    Part mesh{nullptr};
};

TEST_F(VertexProgramTest, SameProgramTwiceTakesTheShortPathAndAnotherBetweenTakesTheFullOne)
{
    VertexProgram a("!!ARBvp1.0\nA\n");
    VertexProgram b("!!ARBvp1.0\nB\n");
    a.Bind(&lights, &mesh, 1);
    EXPECT_EQ(lights.loads.size(), 2u) << "set up before and after the rebuild";
    EXPECT_EQ(Assembled(a), "!!ARBvp1.0\nA\nLIGHTS;\nEND");
    EXPECT_EQ(lights.lastAppendCount, VertexProgram::kLightCount);
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_EQ(GetLightsChanged(), 0);

    lights.loads.clear();
    a.Bind(&lights, &mesh, 1);
    EXPECT_TRUE(lights.loads.empty()) << "short path";

    b.Bind(&lights, &mesh, 1);
    lights.loads.clear();
    lights.appends = 0;
    a.Bind(&lights, &mesh, 1);
    EXPECT_EQ(lights.loads, (std::vector<RecordingLightManager::Load>{{3, 0}}))
        << "full path for A, lights set up again, no rebuild (its light version is current)";
    EXPECT_EQ(lights.appends, 0);
}

TEST_F(VertexProgramTest, AnyChangeSinceTheLastBindTakesTheFullPath)
{
    VertexProgram a("!!ARBvp1.0\nA\n");
    struct Case {
        const char* name;
        void (*change)();
        int withLights;
    };
    const Case cases[] = {
        {"lights changed", [] { SetLightsChanged(1); }, 1},
        {"binding generation", [] { InvalidateVertexProgramBinding(); }, 1},
        {"lighting argument", [] {}, 2},
    };
    for (const Case& c : cases) {
        a.Bind(&lights, &mesh, 1);
        lights.loads.clear();
        c.change();
        a.Bind(&lights, &mesh, c.withLights);
        EXPECT_EQ(lights.loads.size(), 1u) << c.name;
    }
}

TEST_F(VertexProgramTest, InvalidatedOrReleasedObjectsRebuildEndingWithEnd)
{
    VertexProgram a("!!ARBvp1.0\nA\n");
    VertexProgram unlit("!!ARBvp1.0\nU\n");
    a.Bind(&lights, &mesh, 1);
    unlit.Bind(&lights, &mesh, 0);
    EXPECT_EQ(Assembled(unlit), "!!ARBvp1.0\nU\nEND") << "no light code without lights";
    EXPECT_EQ(lights.appends, 1);

    lights.lightCode = "NEWLIGHTS;\n";
    InvalidateVertexPrograms();
    a.Bind(&lights, &mesh, 1);
    EXPECT_EQ(Assembled(a), "!!ARBvp1.0\nA\nNEWLIGHTS;\nEND");
    EXPECT_EQ(a.GetLightVersionSeen(), GetLightVersion());

    // Released with the lights unchanged since it was built: the next bind
    // still builds the program.
    ReleaseAllVertexPrograms();
    EXPECT_FALSE(a.IsLoaded());
    lights.lightCode = "REBUILT;\n";
    a.Bind(&lights, &mesh, 1);
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_EQ(Assembled(a), "!!ARBvp1.0\nA\nREBUILT;\nEND");

    ReleaseAllVertexPrograms();
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_FALSE(unlit.IsLoaded());
    lights.lightCode = "AGAIN;\n";
    InvalidateVertexPrograms();
    unlit.Bind(&lights, &mesh, 1);
    EXPECT_EQ(Assembled(unlit), "!!ARBvp1.0\nU\nAGAIN;\nEND");
    EXPECT_TRUE(unlit.IsLoaded());
}

TEST_F(VertexProgramTest, LightsAreSetUpOnlyForALitMeshAndRoomGeometryUsesTheDynamicList)
{
    VertexProgram a("!!ARBvp1.0\nA\n");
    Part room(nullptr);
    a.Bind(&lights, nullptr, 1);
    a.Bind(&lights, &mesh, 0);
    EXPECT_TRUE(lights.loads.empty());
    a.Bind(&lights, &room, 1);
    EXPECT_EQ(lights.loads.front(), (RecordingLightManager::Load{3, 1}));
    a.Bind(nullptr, &mesh, 1);
}

TEST_F(VertexProgramTest, TooLongTextsAreCutAndStillEnd)
{
    VertexProgram a(std::string(VertexProgram::kAssembledTextSize + 100, 'x'));
    lights.lightCode = std::string(VertexProgram::kLightCodeSize + 100, 'y');
    a.Bind(&lights, &mesh, 1);
    const std::string text = Assembled(a);
    EXPECT_EQ(text.size(), VertexProgram::kAssembledTextSize - 1);
    EXPECT_EQ(text.substr(text.size() - 3), "END");

    VertexProgram b("!!ARBvp1.0\n");
    b.Bind(&lights, &mesh, 1);
    const std::string lit = Assembled(b);
    EXPECT_EQ(lit.size(), std::strlen("!!ARBvp1.0\n") + VertexProgram::kLightCodeSize - 1 + 3)
        << "light code cut to its buffer";
}

TEST_F(VertexProgramTest, RegistryKeepsOrderWhenAnObjectGoes)
{
    const std::size_t before = GetVertexPrograms().size();
    VertexProgram first("1");
    auto* second = new VertexProgram("2");
    VertexProgram third("3");
    delete second;
    const std::vector<VertexProgram*>& registry = GetVertexPrograms();
    ASSERT_EQ(registry.size(), before + 2);
    EXPECT_EQ(registry[before], &first);
    EXPECT_EQ(registry[before + 1], &third);
}

} // namespace
