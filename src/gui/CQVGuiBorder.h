// A framed box: four corners, edges tiled along the sides and a fill, from
// up to three textures. CQVGuiBorderInfo is its style, read from a layout's
// border struct, copied from another border or built in code; a style bound
// to a border keeps the border's pictures in step with its texture names.
// Labels, buttons, lists and most panels draw their frames with it.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/Vector.h"
#include "gui/CQVGuiDrawable.h"
#include "resources/CResName.h"

class CQVGuiBorder;
class CVorGUIImage;

class CQVGuiBorderInfo {
public:
    // The low two bits of the style's bits.
    enum FillStyle : std::uint8_t { kFillTiled = 0, kFillCentred = 1, kFillStretched = 2, kFillNone = 3 };
    static constexpr std::uint8_t kFillStyleMask = 0x03;
    static constexpr std::uint8_t kPulsing = 0x04;
    static constexpr std::uint8_t kPulseFrame = 0x08;
    static constexpr std::uint8_t kPulseFill = 0x10;

    CQVGuiBorderInfo() = default;
    // A free-standing style, not pulsing, fill rotation 0.
    CQVGuiBorderInfo(const CResName& corner, const CResName& edge, const CResName& fill, std::uint8_t fillStyle,
                     std::int32_t dimension, const Vector& colour, std::int32_t innerOffset, float alpha);
    // A copy is free-standing: it controls no border's pictures.
    CQVGuiBorderInfo(const CQVGuiBorderInfo& other);
    // Copies the look, not the binding; a bound style re-creates its
    // border's pictures.
    CQVGuiBorderInfo& operator=(const CQVGuiBorderInfo& other);

    // A name that differs, or force, stores the name and re-creates that
    // picture of the bound border (none for an empty name).
    void SetCorner(const CResName& name, bool force);
    void SetEdge(const CResName& name, bool force);
    void SetFill(const CResName& name, bool force);
    void SetPulsing(bool pulsing, bool pulseFrame, bool pulseFill);
    void SetFillStyle(std::uint8_t fillStyle);
    void SetDimension(std::int32_t dimension) { m_dimension = dimension; }
    void SetInnerOffset(std::int32_t offset) { m_innerOffset = offset; }
    void SetFillRotation(float degrees) { m_fillRotation = degrees; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    void SetColour(const Vector& colour) { m_colour = colour; }

    // The frame size: the dimension, else the height of the bound border's
    // corner picture when it has corner and edge pictures; 0 when neither.
    std::int32_t GetDimension() const;
    std::int32_t GetStoredDimension() const { return m_dimension; }
    std::int32_t GetInnerOffset() const { return m_innerOffset; }
    float GetFillRotation() const { return m_fillRotation; }
    float GetAlpha() const { return m_alpha; }
    const Vector& GetColour() const { return m_colour; }
    std::uint8_t GetBits() const { return m_bits; }
    std::uint8_t GetFillStyle() const { return m_bits & kFillStyleMask; }
    const CResName& GetCorner() const { return m_corner; }
    const CResName& GetEdge() const { return m_edge; }
    const CResName& GetFill() const { return m_fill; }
    // The same frame pictures, fill style, sizes, colour and alpha: the two
    // styles draw alike but perhaps for their fill pictures.
    bool HasFrameOf(const CQVGuiBorderInfo& other) const;

private:
    friend class CQVGuiBorder;
    enum class Picture { kCorner, kEdge, kFill };
    void SetPictureName(Picture picture, const CResName& name, bool force);
    void CopyLook(const CQVGuiBorderInfo& other);

    std::int32_t m_dimension = 0;
    std::int32_t m_innerOffset = 0;
    float m_fillRotation = 0.0f;
    float m_alpha = 1.0f;
    Vector m_colour{1.0f, 1.0f, 1.0f};
    std::uint8_t m_bits = 0;
    CResName m_corner;
    CResName m_edge;
    CResName m_fill;
    CQVGuiBorder* m_border = nullptr;
};

class CQVGuiBorder : public CQVGuiDrawable {
public:
    CQVGuiBorder();
    ~CQVGuiBorder() override;
    CQVGuiBorder(const CQVGuiBorder&) = delete;
    CQVGuiBorder& operator=(const CQVGuiBorder&) = delete;

    void SetStyle(const CQVGuiExtent& extent, const CQVGuiBorderInfo& style);
    void CopyStyle(const CQVGuiBorder& other);
    void Draw(float timeStep) override;
    // The border struct's CORNER, EDGE, FILL, FILLSTYLE, DIMENSION,
    // INNEROFFSET, COLOR and PULSING; alpha and fill rotation are kept.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& control, const char* label) override;
    // Where a caption goes: inside the frame, reaching out into it by the
    // inner offset.
    CQVGuiExtent GetInnerExtent() const;

    CQVGuiBorderInfo& GetStyle() { return m_style; }
    const CQVGuiBorderInfo& GetStyle() const { return m_style; }
    CVorGUIImage* GetCornerPicture() const { return m_corner.get(); }
    CVorGUIImage* GetEdgePicture() const { return m_edge.get(); }
    CVorGUIImage* GetFillPicture() const { return m_fill.get(); }

private:
    friend class CQVGuiBorderInfo;
    std::unique_ptr<CVorGUIImage>& Picture(CQVGuiBorderInfo::Picture picture);
    void DrawFill(const CQVGuiExtent& rectangle, float alpha);

    CQVGuiBorderInfo m_style;
    std::unique_ptr<CVorGUIImage> m_corner;
    std::unique_ptr<CVorGUIImage> m_edge;
    std::unique_ptr<CVorGUIImage> m_fill;
};
