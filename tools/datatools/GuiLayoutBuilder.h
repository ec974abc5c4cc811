// Builder of GUI layout resources ("GUI " field files, resource type 2047):
// a panel's extent and top-level fields, and one struct per control with
// its tag, extent, ID, parent ID and the sub-structs its kind reads (border,
// text, image, MOVETO). Callers add any further field, of the right type or
// deliberately of a wrong one, through the fields lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datatools/GffBuilder.h"

namespace DataTools {

inline constexpr std::uint16_t kGuiLayoutType = 2047;

struct GuiExtent {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct GuiColour {
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
};

// A border struct (BORDER, HILIGHT, ...); empty names are left out.
struct GuiBorderLayout {
    std::string corner{};
    std::string edge{};
    std::string fill{};
    std::int32_t fillStyle = 0;
    std::int32_t dimension = 0;
    std::int32_t innerOffset = 0;
    std::optional<GuiColour> colour{};
    std::uint8_t pulsing = 0;
};

// A text struct (TEXT); the string reference is written when set.
struct GuiTextLayout {
    std::string font{};
    std::string text{};
    std::optional<std::uint32_t> stringRef{};
    std::optional<GuiColour> colour{};
    std::optional<std::int32_t> alignment{};
    std::uint8_t pulsing = 0;
};

// An image struct (THUMB, DIR, ...).
struct GuiImageLayout {
    std::string image{};
    std::int32_t drawStyle = 0;
    std::int32_t flipStyle = 0;
    std::optional<std::int32_t> alignment{};
    std::optional<float> rotate{};
    std::optional<std::int32_t> rotateStyle{};
};

// MOVETO's neighbour IDs; an unset direction is left out.
struct GuiMoveTo {
    std::optional<std::int32_t> left{};
    std::optional<std::int32_t> right{};
    std::optional<std::int32_t> up{};
    std::optional<std::int32_t> down{};
};

struct GuiControlLayout {
    std::string tag{};
    std::optional<GuiExtent> extent{};
    std::optional<std::int32_t> id{};
    std::optional<std::int32_t> parentId{};
    std::optional<GuiMoveTo> moveTo{};
    // Sub-structs and values of the control's kind.
    std::vector<GffField> fields{};
};

struct GuiPanelLayout {
    std::optional<GuiExtent> extent{};
    std::vector<GffField> fields{};
    std::vector<GuiControlLayout> controls{};
};

// The control kinds a list box's PROTOITEM names by its CONTROLTYPE; 9 and
// any other value build no prototype.
namespace GuiControlType {
inline constexpr std::int32_t kLabel = 4;
inline constexpr std::int32_t kLabelHilight = 5;
inline constexpr std::int32_t kButton = 6;
inline constexpr std::int32_t kToggle = 7;
inline constexpr std::int32_t kSlider = 8;
inline constexpr std::int32_t kNone = 9;
} // namespace GuiControlType

GffField GuiExtentField(const GuiExtent& extent);
GffField GuiColourField(const std::string& label, const GuiColour& colour);
GffField GuiBorderField(const std::string& label, const GuiBorderLayout& border);
GffField GuiTextField(const std::string& label, const GuiTextLayout& text);
GffField GuiImageField(const std::string& label, const GuiImageLayout& image);
GffField GuiMoveToField(const GuiMoveTo& moveTo);
GffStruct GuiControlStruct(const GuiControlLayout& control);
// A list box's prototype item: the item's control struct (its borders,
// text, thumb or toggle fields) with its CONTROLTYPE.
GffField GuiProtoItemField(std::int32_t controlType, const GuiControlLayout& item);

// The layout file's bytes.
std::string BuildGuiLayout(const GuiPanelLayout& layout);

} // namespace DataTools
