/*
 * Makes the controls that page layouts are put together from, each function turning a tag, an id
 * and an extent into one control with its text and border fields filled in. The functions share no
 * state and can be called in any order; ids are taken as given, so the caller keeps them distinct.
 * What they have in common is the font, the two page colours and a few picture names, so a change
 * to one of those shows in several kinds of control.
 */
#include "datatools/GuiPageParts.h"

#include <utility>

namespace DataTools {

// The literal text and the string reference both go into the one TEXT field; a caller normally
// gives one of them, or neither for a label that starts blank.
GuiControlLayout PageLabel(const char* tag, std::int32_t id, GuiExtent extent, std::string text,
                           std::optional<std::uint32_t> stringRef)
{
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .text = std::move(text),
                                                                .stringRef = stringRef, .colour = kPageBlue,
                                                                .alignment = 17})}};
}

GuiControlLayout PagePicture(const char* tag, std::int32_t id, GuiExtent extent, const char* fill)
{
    // The BORDER field is written even for the default empty fill, so the control has its
    // stretched style before it has a picture.
    return GuiControlLayout{
        tag, extent, id, {}, {}, {GuiBorderField("BORDER", GuiBorderLayout{.fill = fill, .fillStyle = 2})}};
}

GuiControlLayout PageButton(const char* tag, std::int32_t id, GuiExtent extent, std::string text,
                            std::optional<std::uint32_t> caption)
{
    // BORDER and HILIGHT share edge and thickness and differ in colour and pulsing, so the button
    // keeps its shape when highlighted.
    return GuiControlLayout{
        tag,
        extent,
        id,
        {},
        {},
        {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .text = std::move(text), .stringRef = caption,
                                            .colour = kPageBlue, .alignment = 18}),
         GuiBorderField("BORDER", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageBlue}),
         GuiBorderField("HILIGHT", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageYellow,
                                                   .pulsing = 2})}};
}

GuiControlLayout PageTextList(const char* tag, std::int32_t id, GuiExtent extent)
{
    // The list must be wider than 20 pixels or the row's width drops to zero or below; a list of
    // 340 gives rows of 320.
    GuiControlLayout prototype{"", GuiExtent{0, 0, extent.width - 20, 16}, {}, {}, {},
                               {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .colour = kPageBlue})}};
    return GuiControlLayout{tag, extent, id, {}, {}, {GuiProtoItemField(GuiControlType::kLabel, prototype)}};
}

GuiControlLayout PageCheckbox(const char* tag, std::int32_t id, GuiExtent extent, std::string text)
{
    // An edge is drawn between corners only.
    const GuiBorderLayout square{
        .corner = "lbl_equip_edge", .edge = "lbl_equip_edge", .dimension = 2, .colour = kPageBlue};
    // Copied from the square so that corners, edge, thickness and colour stay the same when the
    // box is ticked, and only the fill is added.
    GuiBorderLayout filled = square;
    filled.fill = "gui_row";
    filled.fillStyle = 2;
    // Four borders for two looks: highlighting changes nothing, selecting switches to the filled
    // square whether the box is highlighted or not.
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kPageFont, .text = std::move(text),
                                                                .colour = kPageBlue, .alignment = 17}),
                             GuiBorderField("BORDER", square), GuiBorderField("HILIGHT", square),
                             GuiBorderField("SELECTED", filled), GuiBorderField("HILIGHTSELECTED", filled)}};
}

GuiControlLayout PageSlider(const char* tag, std::int32_t id, GuiExtent extent, std::int32_t maximum)
{
    // The slider starts at 0. MAXVALUE is written as given, so a maximum of 0 still produces the
    // field, with a range of one value.
    return GuiControlLayout{
        tag,
        extent,
        id,
        {},
        {},
        {GuiBorderField("BORDER", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageBlue}),
         GuiBorderField("HILIGHT", GuiBorderLayout{.edge = "lbl_equip_edge", .dimension = 2, .colour = kPageYellow}),
         GuiImageField("THUMB", GuiImageLayout{.image = "gui_row"}), GffField::Int32("MAXVALUE", maximum),
         GffField::Int32("CURVALUE", 0)}};
}

} // namespace DataTools
