// What the title screen's tests share: the GUI fixture with the main menu's,
// the class selection's and the message box's layouts, a talk table of their
// strings, the client's GUI director set, and room enough for saving unless
// a test says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "../GuiFixture.h"
#include "datatools/GuiFrontEndData.h"
#include "datatools/GuiMessageBoxData.h"
#include "platform/DeviceServices.h"
#include "platform/FreeDiskSpace.h"
#include "resources/CTlkTable.h"

namespace Zel::Test {

class FrontEndFixture : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        AddLayout("mainmenu", DataTools::MainMenuLayout());
        AddLayout("classsel", DataTools::ClassSelectionLayout());
        AddLayout("confirm", DataTools::ConfirmLayout());
        m_client.GetCore()->guiDirector = m_director.get();
        DataTools::TlkFileSpec talk;
        DataTools::AddMessageBoxStrings(talk);
        DataTools::AddFrontEndStrings(talk);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "frontend.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":frontend"), 0));
        SetTlkTable(&m_talk);
        Zel::SetFreeDiskSpaceFigure(std::uint64_t{1} << 40);
    }

    void TearDown() override
    {
        m_client.GetCore()->DestroyMainMenus();
        m_client.GetCore()->guiDirector = nullptr;
        Zel::SetFreeDiskSpaceFigure(std::nullopt);
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CTlkTable m_talk;
};

} // namespace Zel::Test
