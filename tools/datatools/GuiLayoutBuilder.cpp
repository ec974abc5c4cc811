/*
 * Turns plain layout structs into a GFF tree and then into the bytes of a .gui file.
 * BuildGuiLayout is the top: for each control it calls GuiControlStruct, which adds the standard
 * parts and then appends the fields the caller made beforehand with the border, text, image and
 * prototype builders. An unset optional or an empty name leaves its field out, which keeps it
 * distinct from a field that is present with the value 0.
 */
#include "datatools/GuiLayoutBuilder.h"

namespace DataTools {

namespace {

void AddName(std::vector<GffField>& fields, const char* label, const std::string& name)
{
    if (!name.empty())
        fields.push_back(GffField::ResName(label, name));
}

// Tests for a value, not for a nonzero one: an ID of 0, as on the menu bar's first label, is still
// written.
void AddInt(std::vector<GffField>& fields, const char* label, const std::optional<std::int32_t>& value)
{
    if (value)
        fields.push_back(GffField::Int32(label, *value));
}

} // namespace

GffField GuiExtentField(const GuiExtent& extent)
{
    return GffField::Struct("EXTENT", GffStruct{0,
                                                {GffField::Int32("LEFT", extent.left), GffField::Int32("TOP", extent.top),
                                                 GffField::Int32("WIDTH", extent.width),
                                                 GffField::Int32("HEIGHT", extent.height)}});
}

GffField GuiColourField(const std::string& label, const GuiColour& colour)
{
    return GffField::Vector(label, colour.red, colour.green, colour.blue);
}

GffField GuiBorderField(const std::string& label, const GuiBorderLayout& border)
{
    // The plain numbers go in even when they are 0; the three names and the colour go in only when
    // they are set.
    std::vector<GffField> fields;
    AddName(fields, "CORNER", border.corner);
    AddName(fields, "EDGE", border.edge);
    AddName(fields, "FILL", border.fill);
    fields.push_back(GffField::Int32("FILLSTYLE", border.fillStyle));
    fields.push_back(GffField::Int32("DIMENSION", border.dimension));
    fields.push_back(GffField::Int32("INNEROFFSET", border.innerOffset));
    if (border.colour)
        fields.push_back(GuiColourField("COLOR", *border.colour));
    fields.push_back(GffField::UInt8("PULSING", border.pulsing));
    return GffField::Struct(label, GffStruct{0, std::move(fields)});
}

GffField GuiTextField(const std::string& label, const GuiTextLayout& text)
{
    std::vector<GffField> fields;
    AddName(fields, "FONT", text.font);
    // Text and string number are tested apart, so a layout that sets both gets both fields;
    // neither takes precedence here.
    if (!text.text.empty())
        fields.push_back(GffField::Text("TEXT", text.text));
    if (text.stringRef)
        fields.push_back(GffField::UInt32("STRREF", *text.stringRef));
    if (text.colour)
        fields.push_back(GuiColourField("COLOR", *text.colour));
    AddInt(fields, "ALIGNMENT", text.alignment);
    fields.push_back(GffField::UInt8("PULSING", text.pulsing));
    return GffField::Struct(label, GffStruct{0, std::move(fields)});
}

GffField GuiImageField(const std::string& label, const GuiImageLayout& image)
{
    std::vector<GffField> fields;
    AddName(fields, "IMAGE", image.image);
    fields.push_back(GffField::Int32("DRAWSTYLE", image.drawStyle));
    fields.push_back(GffField::Int32("FLIPSTYLE", image.flipStyle));
    AddInt(fields, "ALIGNMENT", image.alignment);
    if (image.rotate)
        fields.push_back(GffField::Float("ROTATE", *image.rotate));
    AddInt(fields, "ROTATESTYLE", image.rotateStyle);
    return GffField::Struct(label, GffStruct{0, std::move(fields)});
}

GffField GuiMoveToField(const GuiMoveTo& moveTo)
{
    // With no direction set this gives an empty MOVETO struct, whereas a control without a moveTo
    // gets no such struct at all.
    std::vector<GffField> fields;
    AddInt(fields, "LEFT", moveTo.left);
    AddInt(fields, "RIGHT", moveTo.right);
    AddInt(fields, "UP", moveTo.up);
    AddInt(fields, "DOWN", moveTo.down);
    return GffField::Struct("MOVETO", GffStruct{0, std::move(fields)});
}

GffStruct GuiControlStruct(const GuiControlLayout& control)
{
    GffStruct result{0, {}};
    // The tag is written even when it is empty, as it is for the list prototypes.
    result.fields.push_back(GffField::Text("TAG", control.tag));
    if (control.extent)
        result.fields.push_back(GuiExtentField(*control.extent));
    AddInt(result.fields, "ID", control.id);
    AddInt(result.fields, "Obj_ParentID", control.parentId);
    if (control.moveTo)
        result.fields.push_back(GuiMoveToField(*control.moveTo));
    // The caller's fields come last and are not checked, so one labelled ID or EXTENT would stand
    // beside the field already added.
    result.fields.insert(result.fields.end(), control.fields.begin(), control.fields.end());
    return result;
}

GffField GuiProtoItemField(std::int32_t controlType, const GuiControlLayout& item)
{
    GffStruct prototype = GuiControlStruct(item);
    // A prototype takes the same path as a control and gets its type on top. Controls in the
    // panel's own list are given no type here.
    prototype.fields.push_back(GffField::Int32("CONTROLTYPE", controlType));
    return GffField::Struct("PROTOITEM", std::move(prototype));
}

std::string BuildGuiLayout(const GuiPanelLayout& layout)
{
    GffStruct root;
    if (layout.extent)
        root.fields.push_back(GuiExtentField(*layout.extent));
    root.fields.insert(root.fields.end(), layout.fields.begin(), layout.fields.end());
    std::vector<GffStruct> controls;
    for (const GuiControlLayout& control : layout.controls)
        controls.push_back(GuiControlStruct(control));
    // Added even when the panel has no controls, as an empty list.
    root.fields.push_back(GffField::List("CONTROLS", std::move(controls)));
    // A GFF file's type is four characters long, hence the trailing space.
    return BuildGff("GUI ", root);
}

} // namespace DataTools
