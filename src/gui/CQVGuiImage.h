// One picture in a rectangle: stretched over it, or at its own size placed
// by an alignment code, flipped, turned, tinted and faded. CQVGuiImageInfo
// is its style, read from a layout's image struct (a slider's thumb, a
// scroll bar's arrows), copied or built in code.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/Vector.h"
#include "gui/CQVGuiDrawable.h"
#include "resources/CResName.h"

class CQVGuiImage;
class CVorGUIImage;

class CQVGuiImageInfo {
public:
    static constexpr std::uint16_t kPulsing = 0x0001;
    static constexpr std::uint16_t kOwnSize = 0x0002;
    static constexpr int kFlipShift = 2;
    static constexpr std::uint16_t kFlipMask = 0x000F;
    static constexpr int kAlignmentShift = 6;
    static constexpr std::uint16_t kAlignmentMask = 0x003F;
    // Centred both ways.
    static constexpr std::uint8_t kDefaultAlignment = 18;

    CQVGuiImageInfo() = default;
    // A copy is free-standing: it places no image.
    CQVGuiImageInfo(const CQVGuiImageInfo& other);
    // Copies the look, not the binding; a bound style re-creates and
    // re-places its image.
    CQVGuiImageInfo& operator=(const CQVGuiImageInfo& other);

    // Each re-places the bound image.
    void SetPicture(const CResName& name, bool force);
    void SetAlignment(std::uint8_t code);
    // 0 stretches the picture over the extent, 1 draws it at its own size.
    void SetDrawStyle(int style);
    void SetFlipStyle(int flags);
    void SetPulsing(bool pulsing);
    void SetRotation(float degrees) { m_rotation = degrees; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    void SetColour(const Vector& colour) { m_colour = colour; }

    const CResName& GetPicture() const { return m_picture; }
    std::uint8_t GetAlignment() const { return (m_bits >> kAlignmentShift) & kAlignmentMask; }
    int GetDrawStyle() const { return (m_bits & kOwnSize) != 0 ? 1 : 0; }
    int GetFlipStyle() const { return (m_bits >> kFlipShift) & kFlipMask; }
    bool IsPulsing() const { return (m_bits & kPulsing) != 0; }
    float GetRotation() const { return m_rotation; }
    float GetAlpha() const { return m_alpha; }
    const Vector& GetColour() const { return m_colour; }

private:
    friend class CQVGuiImage;
    void Replace() const;

    CResName m_picture;
    float m_rotation = 0.0f;
    float m_alpha = 1.0f;
    Vector m_colour{1.0f, 1.0f, 1.0f};
    std::uint16_t m_bits = static_cast<std::uint16_t>(kDefaultAlignment << kAlignmentShift);
    CQVGuiImage* m_image = nullptr;
};

class CQVGuiImage : public CQVGuiDrawable {
public:
    CQVGuiImage();
    ~CQVGuiImage() override;
    CQVGuiImage(const CQVGuiImage&) = delete;
    CQVGuiImage& operator=(const CQVGuiImage&) = delete;

    void SetStyle(const CQVGuiExtent& extent, const CQVGuiImageInfo& style);
    // Stores the extent and places the picture in it.
    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;
    // The image struct's IMAGE, DRAWSTYLE, FLIPSTYLE, ALIGNMENT and ROTATE
    // (or, without it, ROTATESTYLE in quarter turns).
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& control, const char* label) override;
    // The picture's own size; 0 x 0 without one.
    void GetPictureSize(std::int32_t& width, std::int32_t& height) const;

    CQVGuiImageInfo& GetStyle() { return m_style; }
    const CQVGuiImageInfo& GetStyle() const { return m_style; }
    // Where the picture is drawn.
    const CQVGuiExtent& GetDrawRect() const { return m_drawRect; }
    CVorGUIImage* GetPicture() const { return m_picture.get(); }

private:
    friend class CQVGuiImageInfo;

    CQVGuiExtent m_drawRect;
    std::unique_ptr<CVorGUIImage> m_picture;
    CQVGuiImageInfo m_style;
};
