// A control's help as the tooltip shows it: the talk table's text or the
// literal one, with the name of the key bound to the control's key action.
#include <gtest/gtest.h>

#include <memory>

#include "datatools/GuiDrawData.h"
#include "datatools/TwoDABuilder.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/InputControls.h"
#include "gui/GuiFixture.h"
#include "platform/dinput/InputTestSupport.h"
#include "resources/CTlkTable.h"

namespace Zel::Test {
namespace {

// A key action of the game input class bound to the key of the table's
// first row.
constexpr std::int32_t kAction = 230;
constexpr std::int32_t kFirstRowKey = kFirstKeyboardControl;

class CQVGuiHelpTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "guitalk.tlk", DataTools::BuildTlk(DataTools::GuiTalkTable()),
                                             &error));
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "bindablekeys.2da",
                                             DataTools::BuildTextTwoDA(DataTools::GuiBindableKeys()), &error));
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":guitalk"), 0));
        SetTlkTable(&m_talk);
        StartInputPlatform();
        SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
        EnableTooltips();
        m_panel = MakePanel({0, 0, 100, 100});
        m_panel->AddControl(&m_control);
    }

    void TearDown() override
    {
        m_panel.reset();
        SetExoInput(nullptr);
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CExoText ShownHelp()
    {
        EXPECT_EQ(m_control.ShowHelp(), 1);
        return TooltipText();
    }

    CTlkTable m_talk;
    std::unique_ptr<RecordingPanel> m_panel;
    CQVGuiNavigable m_control;
};

TEST_F(CQVGuiHelpTest, TheHelpEndsWithTheNameOfTheBoundKey)
{
    const CExoText help = m_talk.GetText(DataTools::GuiStrings::kHelpText);
    const CExoText keyName = m_talk.GetText(DataTools::GuiStrings::kKeyName);
    ASSERT_FALSE(help.IsEmpty());
    ASSERT_FALSE(keyName.IsEmpty());
    m_control.SetHelpStrRef(DataTools::GuiStrings::kHelpText);
    m_control.SetHelpText("Unused while the reference is set");
    EXPECT_EQ(ShownHelp(), help);

    // Bound in another input class, or not to a key, the key goes unnamed.
    m_control.SetKeyAction(kAction);
    GetExoInput()->AddEventDesc(kAction, kInputEventButton, kInputDeviceKeyboard, kFirstRowKey, kNoInputControl);
    GetExoInput()->AddEventToClass(kAction, 2);
    EXPECT_EQ(ShownHelp(), help);

    GetExoInput()->AddEventToClass(kAction, 0);
    EXPECT_EQ(ShownHelp(), help + CExoText(" : ") + keyName);
}

} // namespace
} // namespace Zel::Test
