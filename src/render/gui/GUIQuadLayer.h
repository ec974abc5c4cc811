// A layer of many GUI quads of one image drawn once into a texture of its
// own and shown over later frames as a single quad, for pictures that cost
// much to draw and change seldom (the area map's fog). The texture is the
// current clip rectangle's size in window pixels. Its colour channels hold
// what the quads' blending leaves over black, its alpha how much of what
// lies below still shows through; shown with (one, source alpha) over the
// frame, it gives what the quads drawn one by one over it give, to a
// rounding. That holds while the blending reads nothing of the frame:
// neither factor is a destination's and the destination factor is the same
// in every channel. Main thread only; the GL objects belong to the context
// that was current when the layer was built.
#pragma once

#include <cstdint>
#include <vector>

#include "render/gui/GUIDraw.h"

class Material;

class GUIQuadLayer {
public:
    GUIQuadLayer() = default;
    ~GUIQuadLayer();
    GUIQuadLayer(const GUIQuadLayer&) = delete;
    GUIQuadLayer& operator=(const GUIQuadLayer&) = delete;

    // Whether a layer can stand for the material's quads: blending as above,
    // and a base texture that no controller animates.
    static bool CanHold(const Material& material);

    // Draws the quads, untinted, with the material's texture and blending
    // at alpha times the clip stack's alpha product, into the layer in
    // place of what it held. False, the layer then holding nothing, outside
    // a GUI frame, without a GL context or framebuffer objects, for a clip
    // rectangle larger than a texture may be, or for a material CanHold
    // refuses.
    bool Build(Material& material, const std::vector<GUIQuad>& quads, float alpha);
    // Whether the layer holds what Build would draw now for the same quads:
    // built in this context, at the current clip rectangle's size, from the
    // same texture, at the same alpha.
    bool IsCurrent(const Material& material, float alpha) const;
    // Shows the layer over the current clip rectangle; nothing when it holds
    // nothing or no quad.
    void Draw();
    // The times the layer was drawn afresh.
    std::uint32_t GetBuildCount() const { return m_builds; }

private:
    // Where Build drew from: what makes the layer stale when it changes.
    struct Source {
        void* context = nullptr;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::uint32_t texture = 0;
        bool textureLoaded = false;
        float alpha = 0.0f;
        bool operator==(const Source&) const = default;
    };
    static Source SourceOf(const Material& material, float alpha);
    bool MakeTarget(const Source& source);
    // Lets the GL objects go (deleted when their context is current).
    void Release();
    void DrawQuads(const Material& material, const std::vector<GUIQuad>& quads, float alpha);

    Source m_source;
    std::uint32_t m_framebuffer = 0;
    std::uint32_t m_texture = 0;
    bool m_held = false;
    bool m_empty = true;
    std::uint32_t m_builds = 0;
};
