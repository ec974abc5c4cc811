// Seeds of the GUI layout fuzz target: layouts whose controls carry the
// target's tags, with IDs, parents, neighbours and the sub-structs of
// borders, texts and images, an edit box and a scene view among them, and
// the item screens' and the heads-up display's layouts.
#include "FuzzSeeds.h"
#include "datatools/GuiHudData.h"
#include "datatools/GuiItemPanelsData.h"
#include "datatools/GuiLayoutBuilder.h"

namespace {

using DataTools::GffField;
using DataTools::GuiControlLayout;
using DataTools::GuiExtent;
using DataTools::GuiMoveTo;
using DataTools::GuiPanelLayout;

std::vector<std::string> GuiLayoutSeeds()
{
    const GffField border = DataTools::GuiBorderField("BORDER", {"corner", "edge", "fill", 1, 16, 4});
    const GffField text = DataTools::GuiTextField("TEXT", {"dialogfont16x16", "Harbour", {}, {}, 18});
    GuiPanelLayout full{GuiExtent{100, 100, 400, 300},
                        {DataTools::GuiColourField("COLOR", {0.1f, 0.2f, 0.3f}), GffField::Float("ALPHA", 0.5f), border,
                         DataTools::GuiImageField("THUMB", {"thumb", 1, 0, 18, {}, 2})},
                        {GuiControlLayout{"CTL0", GuiExtent{0, 0, 400, 300}, 0, {}, {}, {text, border}},
                         GuiControlLayout{"CTL1", GuiExtent{10, 10, 100, 40}, 1, 0, GuiMoveTo{2, 2, 1, {}}, {border}},
                         GuiControlLayout{"CTL2", GuiExtent{120, 10, 100, 40}, 2, 1, GuiMoveTo{1, 1, {}, 0}, {}},
                         GuiControlLayout{"CTL3", GuiExtent{10, 60, 100, 40}, 3, 2, GuiMoveTo{-1, 7, 1, 2}, {}},
                         GuiControlLayout{"CTL4", GuiExtent{10, 110, 200, 30}, 4, 0, {}, {text, border}},
                         GuiControlLayout{"CTL5", GuiExtent{220, 110, 100, 100}, 5, 0}}};
    GuiPanelLayout plain{GuiExtent{0, 0, 640, 480},
                         {GffField::ResName("BACKGROUND", "back")},
                         {GuiControlLayout{"CTL1", GuiExtent{0, 0, 640, 480}, 1}}};
    // The item screens' layouts: list prototypes, pulsing borders, many
    // controls.
    return {DataTools::BuildGuiLayout(full),
            DataTools::BuildGuiLayout(plain),
            DataTools::BuildGuiLayout({}),
            DataTools::BuildGuiLayout(DataTools::MenuBarLayout()),
            DataTools::BuildGuiLayout(DataTools::InventoryLayout()),
            DataTools::BuildGuiLayout(DataTools::ContainerLayout()),
            DataTools::BuildGuiLayout(DataTools::HudLayout(1024, 768))};
}

} // namespace

ZEL_FUZZ_SEEDS("gui_layout", GuiLayoutSeeds);
