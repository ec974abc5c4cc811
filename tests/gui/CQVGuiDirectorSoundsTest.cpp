// The director's GUI sounds on OpenAL Soft's loopback device, played by the
// controls that click, and its pointer cursor: the model in its scene, the
// picture of each cursor index and where the pointer puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "audio/CExoSoundSource.h"
#include "audio/SoundTestSupport.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "datatools/GuiDirectorData.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiButtonToggle.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiScene.h"
#include "gui/CQVGuiSlider.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "render/device/Material.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/textures/Texture.h"
#include "support/WarningsLog.h"

namespace {

using Zel::Test::kSilence;

class CQVGuiDirectorSoundsTest : public Zel::Test::SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        std::string error;
        ASSERT_TRUE(DataTools::WriteGuiDirectorData(m_folder, &error)) << error;
        ASSERT_TRUE(m_manager->AddDirectorySource("SOUNDS:"));
        m_client.GetCore()->options = std::make_unique<CQVClientOptions>();
        m_director = std::make_unique<CQVGuiDirector>(&m_client);
        m_director->SetScreenSize(1024, 768);
        m_panel = std::make_unique<CQVGuiPanel>(m_director.get());
        // How loud a click of amplitude step 1 plays in the GUI's group.
        CExoSoundSource reference(CResName(DataTools::GuiClickName(0).c_str()));
        reference.SetPriorityGroup(11);
        reference.Play();
        m_unitLevel = Heard();
        reference.Stop();
        ASSERT_GT(m_unitLevel, kSilence);
    }
    void TearDown() override
    {
        m_panel.reset();
        m_director.reset();
        SoundFixture::TearDown();
    }

    // The level a click of the row is heard at: the clicks grow louder row
    // by row.
    double ClickLevel(int row) const
    {
        return m_unitLevel * DataTools::GuiClickAmplitude(row) / DataTools::GuiClickAmplitude(0);
    }
    double Heard()
    {
        const double level = m_loopback.Render(40).left;
        m_loopback.Render(40);
        return level;
    }

    CClientExoApp m_client;
    std::unique_ptr<CQVGuiDirector> m_director;
    std::unique_ptr<CQVGuiPanel> m_panel;
    double m_unitLevel = 0.0;
};

TEST_F(CQVGuiDirectorSoundsTest, EachRowPlaysItsClickAndInvalidRowsNothing)
{
    ASSERT_EQ(m_director->LoadGuiSounds(), 1);
    EXPECT_EQ(m_director->GetGuiSoundCount(), 15);
    ASSERT_NE(m_director->GetGuiSound(0), nullptr);
    EXPECT_EQ(m_director->GetGuiSound(0)->GetPriorityGroup(), 11);
    EXPECT_EQ(m_director->GetGuiSound(DataTools::GuiDirectorData::kSilentRow), nullptr);
    for (const int row : {0, 3, 14}) {
        m_director->PlayGuiSound(row);
        EXPECT_NEAR(Heard(), ClickLevel(row), m_unitLevel / 3) << row;
    }
    for (const int row : {-1, 15, DataTools::GuiDirectorData::kSilentRow, 200}) {
        m_director->PlayGuiSound(row);
        EXPECT_LT(Heard(), kSilence) << row;
    }
}

TEST_F(CQVGuiDirectorSoundsTest, ButtonsTogglesAndSlidersClickThroughTheirPanel)
{
    ASSERT_EQ(m_director->LoadGuiSounds(), 1);
    CQVGuiButton button;
    CQVGuiButtonToggle toggle;
    CQVGuiSlider slider;
    for (CQVGuiControl* control : {static_cast<CQVGuiControl*>(&button), static_cast<CQVGuiControl*>(&toggle),
                                   static_cast<CQVGuiControl*>(&slider)})
        m_panel->AddControl(control);
    slider.SetExtent({0, 0, 100, 10});
    slider.SetMaxValue(4);

    // A button without a handler still clicks on a pressed accept only.
    button.HandleInputEvent(GuiEvent::kAccept, false);
    EXPECT_LT(Heard(), kSilence);
    button.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_NEAR(Heard(), ClickLevel(0), m_unitLevel / 3);
    toggle.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_NEAR(Heard(), ClickLevel(3), m_unitLevel / 3);
    // A slider's step plays its change sound, but not at the end it stops at.
    slider.HandleInputEvent(GuiEvent::kWheelAway, true);
    EXPECT_NEAR(Heard(), ClickLevel(1), m_unitLevel / 3);
    slider.SetValue(4);
    slider.HandleInputEvent(GuiEvent::kWheelAway, true);
    EXPECT_EQ(slider.GetValue(), 4);
    EXPECT_LT(Heard(), kSilence);
}

TEST_F(CQVGuiDirectorSoundsTest, AMessageBoxOpensWithItsSoundClosesWithClickZeroAndGameOverOpensOnce)
{
    ASSERT_EQ(m_director->LoadGuiSounds(), 1);
    for (const bool question : {true, false}) {
        CQVGuiMessageBox box(m_director.get());
        box.SetAllowCancel(question);
        // A question opens with row 15, past this table: silent; a notice
        // with row 2.
        m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
        if (question)
            EXPECT_LT(Heard(), kSilence);
        else
            EXPECT_NEAR(Heard(), ClickLevel(2), m_unitLevel / 3);
        // Escape closes it without a button's click.
        box.HandleInputEvent(GuiEvent::kCancel, true);
        EXPECT_NEAR(Heard(), ClickLevel(0), m_unitLevel / 3) << question;
        m_director->RemovePanel(&box);
    }
    // The dead party asks for the game-over notice every tick: it opens
    // once, with the notice's sound, and is not put up again over itself.
    m_director->ShowGameOver();
    EXPECT_NEAR(Heard(), ClickLevel(2), m_unitLevel / 3);
    m_director->ShowGameOver();
    EXPECT_LT(Heard(), kSilence);
    EXPECT_EQ(m_director->GetModalStack().size(), 1u);
    // Once answered, the next ask brings it back.
    m_director->GetMessageBox().HandleInputEvent(GuiEvent::kMessageOk, true);
    Heard();
    m_director->ShowGameOver();
    EXPECT_NEAR(Heard(), ClickLevel(2), m_unitLevel / 3);
    m_director->RemovePanel(&m_director->GetMessageBox());
}

TEST_F(CQVGuiDirectorSoundsTest, AMissingOrOverlongTableLoadsWhatTheCountHolds)
{
    std::string error;
    ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "guisounds.2da",
                                         DataTools::BuildTextTwoDA(DataTools::GuiSoundsTable(130)), &error));
    ASSERT_TRUE(m_manager->AddDirectorySource("SOUNDS:"));
    ASSERT_EQ(m_director->LoadGuiSounds(), 1);
    EXPECT_EQ(m_director->GetGuiSoundCount(), 127);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("guisounds has more rows"), std::string::npos);
    m_director->PlayGuiSound(127);
    EXPECT_LT(Heard(), kSilence);

    std::filesystem::remove(m_folder / "guisounds.2da");
    ASSERT_TRUE(m_manager->AddDirectorySource("SOUNDS:"));
    CQVGuiDirector bare(&m_client);
    EXPECT_EQ(bare.LoadGuiSounds(), 0);
    EXPECT_EQ(bare.GetGuiSoundCount(), 0);
    bare.PlayGuiSound(0);
    EXPECT_LT(Heard(), kSilence);
}

TEST_F(CQVGuiDirectorSoundsTest, TheCursorTakesThePictureOfItsIndexAndFollowsThePointer)
{
    struct Case {
        std::int32_t index;
        bool pressed;
        const char* texture;
    };
    // A pressed odd index takes the next entry; even ones stay.
    for (const Case& test : {Case{3, true, "gui_mp_walkd"}, Case{2, true, "gui_mp_defaultd"},
                             Case{3, false, "gui_mp_walku"}, Case{92, true, "gui_mp_arwalk15"},
                             Case{61, true, "gui_mp_arrun01"}}) {
        m_director->SetCursor(test.index, false, test.pressed);
        EXPECT_EQ(m_director->GetCursorTexture(), CResName(test.texture)) << test.index;
        EXPECT_EQ(m_director->GetCursorIndex(), test.index);
    }
    // Outside the table the cursor stays.
    for (const std::int32_t index : {-1, 93, 1000}) {
        m_director->SetCursor(index, true, true);
        EXPECT_EQ(m_director->GetCursorIndex(), 61);
        EXPECT_EQ(m_director->GetCursorTexture(), CResName("gui_mp_arrun01"));
        EXPECT_EQ(m_director->GetStateBits() & CQVGuiDirector::kCursorCentredBit, 0);
    }

    m_director->SetCursor(1, false, false);
    ASSERT_EQ(m_director->CreateCursor(), 1);
    Gob* model = m_director->GetCursorModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(m_director->GetCursorScene()->GetExtent(), (CQVGuiExtent{0, 0, 1024, 768}));
    const Vector eye = m_director->GetCursorScene()->GetCamera()->GetPosition();
    EXPECT_FLOAT_EQ(eye.x, 5.12f);
    EXPECT_FLOAT_EQ(eye.y, 3.84f);
    EXPECT_FLOAT_EQ(eye.z, 9.28f);
    m_director->HandleMouseMove(300, 200);
    EXPECT_FLOAT_EQ(model->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(model->GetPosition().y, 5.68f);

    m_director->SetCursor(3, true, true);
    const Part* square = model->FindPart("gui_mouse_arrow");
    ASSERT_NE(square, nullptr);
    EXPECT_STREQ(square->material->GetTexture(Material::kBaseTexture)->GetFileName(), "gui_mp_walkd");
    EXPECT_NE(m_director->GetStateBits() & CQVGuiDirector::kCursorCentredBit, 0);

    // Without the model the scene stays and there is no cursor.
    m_director->DestroyCursor();
    std::filesystem::remove(m_folder / "gui_mouse.mdl");
    std::filesystem::remove(m_folder / "gui_mouse.mdx");
    ASSERT_TRUE(m_manager->AddDirectorySource("SOUNDS:"));
    CQVGuiDirector bare(&m_client);
    EXPECT_EQ(bare.CreateCursor(), 0);
    EXPECT_NE(bare.GetCursorScene(), nullptr);
    EXPECT_EQ(bare.GetCursorModel(), nullptr);
}

} // namespace
