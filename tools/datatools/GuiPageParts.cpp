#include "datatools/GuiPageParts.h"

#include <utility>

namespace DataTools {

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
    return GuiControlLayout{
        tag, extent, id, {}, {}, {GuiBorderField("BORDER", GuiBorderLayout{.fill = fill, .fillStyle = 2})}};
}

GuiControlLayout PageButton(const char* tag, std::int32_t id, GuiExtent extent, std::string text,
                            std::optional<std::uint32_t> caption)
{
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

} // namespace DataTools
