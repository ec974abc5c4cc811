// Fuzzes the GUI layout reader and what a panel does with what it read. An
// input is a "GUI " file, loaded through the resource manager from a
// directory source as the layout "input". A panel loads it and binds one
// control of every kind under the tags the seeds use (some stored by ID,
// some not, so parents and neighbours name whatever the file says), then
// releases the layout, which links the neighbours. The director then
// lists it and the pointer, keys, wheel and typing run over it: moves
// across the screen, presses and releases, every direction, characters for
// an edit box a press focused, and the panel's removal.
// Nothing is drawn, so the target needs no GL.
#include <cstdint>
#include <memory>
#include <vector>

#include "ArchiveFuzzing.h"
#include "gui/CQVGui3DSceneView.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiEditbox.h"
#include "gui/CQVGuiImage.h"
#include "gui/CQVGuiNavigable.h"
#include "gui/CQVGuiPanel.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"

namespace {

constexpr const char* kTags[] = {"CTL0", "CTL1", "CTL2", "CTL3", "CTL4", "CTL5"};
constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;
constexpr std::int32_t kPointerStep = 37;
constexpr std::int32_t kKeyActions[] = {47, 48, 49, 50, 51, 52, 181, 180, 182, 185};
// Letters, the refused and control characters, editing, Enter, Escape, the
// arrows and codes past the fonts.
constexpr std::int32_t kCharacters[] = {'a', '/', '_', 0, 8, 127, 13, 27, 28, 29, 30, 31, 233, 300, -1};

// A panel holding one control of each kind the library has, and an image a
// control kind would read from its struct.
class FuzzPanel : public CQVGuiPanel {
public:
    explicit FuzzPanel(CQVGuiDirector* director) : CQVGuiPanel(director)
    {
        LoadLayout("input");
        CQVGuiControl* controls[] = {&m_control, &m_navigable, &m_second, &m_loose, &m_editbox, &m_view};
        for (std::size_t index = 0; index < std::size(controls); ++index)
            BindControl(controls[index], kTags[index], index != 3);
        if (const CResGFF* layout = GetLayout()) {
            CResGFFStruct root;
            if (layout->GetRootStruct(root))
                m_image.LoadFromLayout(*layout, root, "THUMB");
        }
        ReleaseLayout();
    }

private:
    CQVGuiControl m_control;
    CQVGuiNavigable m_navigable;
    CQVGuiNavigable m_second;
    CQVGuiNavigable m_loose;
    CQVGuiEditbox m_editbox;
    CQVGui3DSceneView m_view;
    CQVGuiImage m_image;
};

void Exercise(CQVGuiDirector& director, FuzzPanel& panel)
{
    for (std::int32_t y = 0; y < kScreenHeight; y += kPointerStep * 4) {
        for (std::int32_t x = 0; x < kScreenWidth; x += kPointerStep) {
            director.HandleMouseMove(x, y);
            if ((x / kPointerStep) % 5 == 0) {
                director.HandlePointerPress((x / kPointerStep) % 2 == 0);
                director.HandlePointerRelease();
                director.HandleAltPress();
                director.HandleAltRelease();
                director.HandleWheel(x * 1000 - y);
            }
        }
    }
    for (std::int32_t action : kKeyActions) {
        director.HandleInputEvent(action, 1);
        director.HandleInputEvent(action, 0);
    }
    for (std::int32_t character : kCharacters)
        director.HandleCharacter(character);
    director.Update(0.1f);
    panel.HitTest(kScreenWidth / 2, kScreenHeight / 2);
    panel.RemoveLater();
    director.Update(0.1f);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ArchiveFuzzing::SetUp();
    static CExoResourceManager manager(64 * 1024 * 1024);
    SetExoResourceManager(&manager);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly("input.gui", data, size);
    CExoResourceManager* const manager = GetExoResourceManager();
    manager->AddDirectorySource("FUZZ:");
    {
        CQVGuiDirector director(nullptr);
        director.SetScreenSize(kScreenWidth, kScreenHeight);
        FuzzPanel panel(&director);
        director.AddPanel(&panel, 0, false);
        Exercise(director, panel);
        director.AddPanel(&panel, CQVGuiDirector::kAddModal, false);
        Exercise(director, panel);
        director.RemovePanel(&panel);
    }
    manager->DeleteDirectorySource("FUZZ:");
    return 0;
}
