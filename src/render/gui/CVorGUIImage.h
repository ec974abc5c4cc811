// The GUI's drawing objects. CVorGUIDraw is their base; CVorGUIImage draws
// one texture as a quad of the current clip rectangle, at once or through
// the GUI's quad batch, flipped, turned, tinted and faded. Panels, buttons
// and the HUD own their images.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/Vector.h"

class Material;

class CVorGUIDraw {
public:
    virtual ~CVorGUIDraw() = default;
    // Draws the object with its default parameters.
    virtual void DrawDefault() = 0;
};

class CVorGUIImage : public CVorGUIDraw {
public:
    // A new image of the texture (none for a null name).
    static std::unique_ptr<CVorGUIImage> New(const char* textureName);

    // Draws the texture at (0, 0) at its own size, untinted, unturned.
    virtual void DrawFullSize() = 0;
    virtual void DrawFullSizeWithAlpha(float alpha) = 0;
    virtual void SetTexture(const char* name) = 0;
    // The base texture's size in pixels.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Flags 4 and 8 flip the image top to bottom and left to right; the
    // rotation is in degrees; kNoColour components mean no tint. Pixels are
    // of the current clip rectangle, fractions measured from its top left.
    virtual void DrawPixels(int x, int y, int width, int height, int flags, const Vector& colour,
                            float rotation, float alpha) = 0;
    virtual void Draw(int flags, const Vector& colour, float x, float y, float width, float height,
                      float rotation, float alpha) = 0;
    // The same through the quad batch, turned to the nearest quarter turn.
    virtual void DrawPixelsBatched(int x, int y, int width, int height, int flags,
                                   const Vector& colour, float rotation, float alpha) = 0;
    virtual void DrawBatched(int flags, const Vector& colour, float x, float y, float width,
                             float height, float rotation, float alpha) = 0;
};

class CVorGUIImageInternal : public CVorGUIImage {
public:
    explicit CVorGUIImageInternal(const char* textureName);
    // Lets the batch go first when it draws this image's texture.
    ~CVorGUIImageInternal() override;

    void DrawDefault() override { DrawFullSize(); }
    void DrawFullSize() override { DrawFullSizeWithAlpha(1.0f); }
    void DrawFullSizeWithAlpha(float alpha) override;
    void SetTexture(const char* name) override;
    int GetWidth() const override;
    int GetHeight() const override;
    void DrawPixels(int x, int y, int width, int height, int flags, const Vector& colour,
                    float rotation, float alpha) override;
    void Draw(int flags, const Vector& colour, float x, float y, float width, float height,
              float rotation, float alpha) override;
    void DrawPixelsBatched(int x, int y, int width, int height, int flags, const Vector& colour,
                           float rotation, float alpha) override;
    void DrawBatched(int flags, const Vector& colour, float x, float y, float width, float height,
                     float rotation, float alpha) override;

    Material& GetMaterial() { return *m_material; }

private:
    std::unique_ptr<Material> m_material;
};
