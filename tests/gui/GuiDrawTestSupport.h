// What the GUI drawable tests share: an offscreen GL window inside one GUI
// drawing frame, a folder of pictures, fonts and layouts served as the
// client's start-up serves textures, and a director on a 1024 x 768 screen
// whose client holds the options (the font size among them). Pictures get their texels (and sizes) when the
// texture service runs, as each frame's housekeeping runs it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "datatools/GuiDrawData.h"
#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiDirector.h"
#include "render/gui/GUIDraw.h"
#include "../render/device/DeviceTestSupport.h"
#include "../render/textures/ServedTextureFolder.h"

namespace GuiDrawTest {

inline constexpr const char* kFolder = "{kApplicationSupportFolderType}\\guidrawables";
inline constexpr int kWindow = GLTest::kWindowSize;

// The colour at a pixel counted from the window's top left, as the GUI
// counts.
inline testing::AssertionResult ColourAt(int x, int y, int red, int green, int blue)
{
    return DeviceTest::ColourNear(x, kWindow - 1 - y, red, green, blue, 8);
}

// A border that is only its picture stretched over it, white and opaque.
inline CQVGuiBorderInfo FillStyle(const char* picture)
{
    return CQVGuiBorderInfo(CResName(), CResName(), CResName(picture), CQVGuiBorderInfo::kFillStretched, 0,
                            Vector{1.0f, 1.0f, 1.0f}, 0, 1.0f);
}

class Fixture : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        m_served = std::make_unique<TextureTest::ServedTextureFolder>(kFolder);
        ReleaseGUIBatchTexture(GetGUIBatchTexture());
        FlushGUIQuadBatch(1.0f);
        m_client.GetCore()->options = std::make_unique<CQVClientOptions>();
        m_director = std::make_unique<CQVGuiDirector>(&m_client);
        m_director->SetScreenSize(1024, 768);
    }
    void TearDown() override
    {
        EndFrame();
        m_director.reset();
        m_served.reset();
        DeviceTest::DeviceFixture::TearDown();
    }

    // A picture of one colour, sharp.
    void WritePicture(const std::string& name, int width, int height, int red, int green, int blue)
    {
        m_served->Write(name + ".tga", DataTools::BuildFlatTga(static_cast<std::uint16_t>(width),
                                                               static_cast<std::uint16_t>(height),
                                                               static_cast<std::uint8_t>(red),
                                                               static_cast<std::uint8_t>(green),
                                                               static_cast<std::uint8_t>(blue)));
        m_served->Write(name + ".txi", DataTools::SharpGuiTxi());
    }
    void WriteFile(const std::string& fileName, const std::string& bytes) { m_served->Write(fileName, bytes); }
    void WriteFonts()
    {
        for (const DataTools::GuiFont& font : DataTools::GuiFonts()) {
            const DataTools::BitmapFontFiles files = DataTools::BuildBitmapFont(font.font);
            m_served->Write(std::string(font.name) + ".tga", files.tga);
            m_served->Write(std::string(font.name) + ".txi", files.txi + DataTools::SharpGuiTxi());
        }
    }
    void Publish() { m_served->Publish(); }
    CQVClientOptions& Options() { return *m_client.GetCore()->options; }
    CQVGuiDirector& Director() { return *m_director; }

    void BeginFrame()
    {
        glEnable(GL_TEXTURE_2D);
        BeginGUIDraw();
        m_inFrame = true;
    }
    void EndFrame()
    {
        if (!m_inFrame) {
            return;
        }
        FlushGUIQuadBatch(GetGUIBatchAlpha());
        while (GetGUIClipDepth() > 0) {
            PopGUIClipRect();
        }
        EndGUIDraw();
        m_inFrame = false;
    }

private:
    std::unique_ptr<TextureTest::ServedTextureFolder> m_served;
    CClientExoApp m_client;
    std::unique_ptr<CQVGuiDirector> m_director;
    bool m_inFrame = false;
};

} // namespace GuiDrawTest
