// The GUI's two-dimensional drawing frame. Between BeginGUIDraw and
// EndGUIDraw the GUI nests clip rectangles: each becomes the GL viewport, so
// that what is drawn inside it is placed in fractions from 0 to 1 across it,
// and each carries an alpha that multiplies into everything drawn inside.
// GUI images collect their quads in one batch, drawn in one call when the
// texture, colour mode or alpha changes, when it is full, or when the GUI
// flushes it. Main thread only; the clip stack and the batch are
// process-wide.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"

class Material;

// The colour that means no tint (and, for a clip rectangle, no fill).
inline constexpr float kNoColour = -1.0f;
// A clip rectangle filled with this colour is shaded black at 150/255.
inline constexpr float kShadeColour = -2.0f;
// The root rectangle and up to nine nested ones.
inline constexpr int kGUIClipStackSize = 10;

// Starts the frame: the current viewport becomes the root rectangle, the
// projection maps 0 to 1 onto it, lighting and the depth test go off and
// blending and texturing go on.
void BeginGUIDraw();
// Ends the frame, restoring the projection, lighting and the depth test.
void EndGUIDraw();
// The root rectangle's alpha for the frames that begin from now on (1 at
// start-up): everything those frames draw, fills included, is multiplied by
// it. Held to 0-1.
void SetGUIDrawOpacity(float opacity);
float GetGUIDrawOpacity();
// Pushes a rectangle in pixels relative to the current one, filled with the
// colour when it is one (and the alpha gives at least one 255th), with depth
// and stencil cleared when clear is set. False, with nothing changed, for a
// rectangle off the display or empty, outside a frame, or past nine nested
// rectangles.
bool PushGUIClipRect(int x, int y, int width, int height, const Vector& colour, bool clear,
                     float alpha);
// Returns to the enclosing rectangle; nothing at the root.
void PopGUIClipRect();

// The product of the alphas from the root to the current rectangle; 1
// outside a frame.
float GetGUIAlphaProduct();
// The current rectangle's size in pixels (the root's outside a frame).
int GetGUIClipWidth();
int GetGUIClipHeight();
// Nested rectangles below the root; -1 outside a frame.
int GetGUIClipDepth();

// Positions of a GUI quad's four vertices (x, y in 0 to 1 with y up) and the
// texture corners they take, in drawing order.
struct GUIQuad {
    float position[4][2];
    float texCoord[4][2];
};

// The quad of a rectangle in fractions measured from the top, turned by
// quarterTurns and flipped by the flags (4 top to bottom, 8 left to right).
GUIQuad MakeGUIQuad(int flags, float x, float y, float width, float height, int quarterTurns);
// The quarter turns a batched quad takes for a rotation in degrees: the
// nearest multiple of 90.
int GUIBatchQuarterTurns(float degrees);
// The colour's byte for a component from 0 to 1.
std::uint8_t GUIColourByte(float component);

// Appends a quad whose texture is the GL name, drawn with the material's
// base texture and blending (null: the caller binds), tinted by colour unless
// it is (kNoColour, kNoColour, kNoColour), at alpha x the alpha product. The
// batch is flushed first when the texture, tinting or alpha differ or it is
// full.
void AddGUIBatchQuad(std::uint32_t glTexture, Material* material, const GUIQuad& quad,
                     const Vector& colour, float alpha);
// Draws and empties the batch in the current viewport and alpha product.
void FlushGUIQuadBatch(float alpha);
// The batch's GL name, quads held, and alpha.
std::uint32_t GetGUIBatchTexture();
int GetGUIBatchQuadCount();
float GetGUIBatchAlpha();
// Flushes the batch when it uses the GL name or the material and forgets
// both: an image that goes calls it with its own.
void ReleaseGUIBatchTexture(std::uint32_t glTexture, const Material* material = nullptr);
