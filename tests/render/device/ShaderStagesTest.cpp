#include <gtest/gtest.h>

#include "DeviceTestSupport.h"
#include "render/device/ShaderStages.h"
#include "render/textures/Texture.h"

namespace {

using namespace GLRender;

class ShaderStagesTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        SetupDevice();
        testing::internal::CaptureStdout();
    }
    void TearDown() override
    {
        testing::internal::GetCapturedStdout();
        DeviceTest::DeviceFixture::TearDown();
    }
    static std::uint32_t CurrentFlags()
    {
        const OpenGLES::ShaderSetProgram* program = OpenGLES::GetStateFrontEnd().currentProgram;
        return program ? program->flags() : 0xFFFFFFFFu;
    }
};

TEST_F(ShaderStagesTest, StagesChooseTheirProgramsAndUnits)
{
    CVorTextureBasic base("stagebase", nullptr);
    CVorTextureBasic cube("stagecube", nullptr);
    cube.cube = true;
    cube.currentGLName = 7;
    CVorTextureBasic flat("stageflat", nullptr);
    flat.currentGLName = 9;
    const StageSetupFunction stage = GetShadingCallbacks().stageSetup;
    ASSERT_EQ(stage, &ShadingStageCallback);

    stage(19, &base, &cube, nullptr, nullptr);
    EXPECT_EQ(CurrentFlags(), 0x08u) << "program 19";
    EXPECT_EQ(GetBoundTextureCache(2), 7u);
    stage(20, &base, &flat, nullptr, nullptr);
    EXPECT_EQ(CurrentFlags(), 0x48u) << "program 43";
    stage(26, &base, &flat, nullptr, nullptr);
    EXPECT_EQ(CurrentFlags(), 0x02u);
    EXPECT_TRUE(GetStageMarks().unitsInUse);
    stage(32, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(GetStageMarks().unitsInUse);
    EXPECT_EQ(GetCurrentTextureUnit(), 0);
    stage(0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(OpenGLES::GetStateFrontEnd().currentProgram, nullptr);
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_EQ(GetBoundTextureCache(unit), 0u);
    stage(2, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(OpenGLES::GetStateFrontEnd().currentProgram, nullptr) << "the emulation draws";
    stage(99, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(CurrentFlags(), 0x00u) << "program 38";
}

TEST_F(ShaderStagesTest, CombinerConstantsReachFragmentRegisters)
{
    GetShadingCallbacks().combinerConstant1(Vector{0.25f, 0.5f, 0.75f}, 1.0f);
    const auto& registers = OpenGLES::GetStateFrontEnd().fragmentRegisters;
    EXPECT_EQ(registers[4], 0.25f);
    EXPECT_EQ(registers[7], 1.0f);
    // The fixed-function path's constants change nothing.
    SetCombinerConstant0(Vector{9, 9, 9}, 9);
    EXPECT_NE(registers[0], 9.0f);
}

} // namespace
