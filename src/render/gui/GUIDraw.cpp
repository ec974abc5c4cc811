/*
 * Sets up a 0 to 1 projection for the GUI, narrows drawing to nested rectangles through the GL
 * viewport and gathers textured quads into one batch. BeginGUIDraw starts the stack with the
 * current viewport, PushGUIClipRect and PopGUIClipRect nest inside it, and EndGUIDraw closes it.
 * AddGUIBatchQuad collects quads until the texture, kind or alpha changes or the batch is full,
 * then flushes. Pushing, popping and ending do not flush, so waiting quads land in the viewport
 * current at the flush unless the caller flushes first.
 */
#include "render/gui/GUIDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/EntryState.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/device/Material.h"
#include "render/textures/TextureLoading.h"

namespace {

struct ClipEntry {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    // Remembers that the rectangle was pushed with a cleared depth buffer, so a pop back to it
    // turns the depth test on again.
    bool clear = false;
};

struct ClipStack {
    std::array<ClipEntry, kGUIClipStackSize> entries;
    std::array<float, kGUIClipStackSize> alphas{};
    // -1 means no GUI drawing is open, 0 the root alone.
    int top = -1;
};

ClipStack g_clip;
// The root rectangle's alpha (SetGUIDrawOpacity).
float g_drawOpacity = 1.0f;

// The shade a clip rectangle of kShadeColour is filled with.
constexpr std::uint8_t kShadeAlpha = 0x96;

// Flip bits of the drawing flags and the texture corner each vertex takes.
constexpr int kFlipMask = 12;
constexpr int kFlipTopToBottom = 4;
constexpr int kFlipLeftToRight = 8;
constexpr int kUnflipped[4] = {0, 1, 2, 3};
constexpr int kTopToBottom[4] = {1, 0, 3, 2};
constexpr int kLeftToRight[4] = {3, 2, 1, 0};
// Texture corners: top-left, bottom-left, bottom-right, top-right.
constexpr float kTextureCorners[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

// The batch: 2048 floats of coloured (six floats) or plain (five floats)
// vertices, four a quad.
constexpr int kBatchFloats = 2048;
constexpr int kColouredVertexFloats = 6;
constexpr int kPlainVertexFloats = 5;
// A coloured batch past this many floats, or a plain one at this many, has
// no room for another quad.
constexpr int kColouredBatchLimit = 2023;
// A coloured quad takes 24 floats and a plain one 20: 85 coloured quads end at 2040 floats, in 340
// of 341 vertices, and 102 plain ones also at 2040, in 408 of 409.
constexpr int kPlainBatchLimit = 2028;

// The vertices are kept typed, in the array their kind takes; count is in
// floats either way.
struct QuadBatch {
    std::array<GLRender::ColouredTexturedVertex, kBatchFloats / kColouredVertexFloats> colouredVertices{};
    std::array<GLRender::TexturedVertex, kBatchFloats / kPlainVertexFloats> plainVertices{};
    int count = 0;
    std::uint32_t glTexture = 0;
    // The material of the image that started the batch; it lets the batch
    // go before it is deleted.
    Material* material = nullptr;
    bool coloured = false;
    float alpha = 1.0f;
};

QuadBatch& Batch()
{
    static QuadBatch batch;
    return batch;
}

bool IsNoColour(const Vector& colour)
{
    return colour.x == kNoColour && colour.y == kNoColour && colour.z == kNoColour;
}

bool IsShadeColour(const Vector& colour)
{
    return colour.x == kShadeColour && colour.y == kShadeColour && colour.z == kShadeColour;
}

std::uint8_t AlphaByte(float alpha)
{
    return GUIColourByte(alpha);
}

void SetViewportFrom(const ClipEntry& entry)
{
    const ClipEntry& root = g_clip.entries[0];
    // OpenGL measures from the bottom: under a root 480 high, a rectangle at y 100 and 50 high
    // gets a viewport y of 330.
    glViewport(entry.x, root.height - (entry.y + entry.height), entry.width, entry.height);
}

void FillClipRect(const Vector& colour, float alpha)
{
    const bool shade = IsShadeColour(colour);
    const std::uint8_t bytes[4] = {shade ? std::uint8_t{0} : GUIColourByte(colour.x),
                                   shade ? std::uint8_t{0} : GUIColourByte(colour.y),
                                   shade ? std::uint8_t{0} : GUIColourByte(colour.z),
                                   shade ? kShadeAlpha : AlphaByte(alpha)};
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor4ubv(bytes);
    glBegin(GL_QUADS);
    glVertex3f(0, 0, 0);
    glVertex3f(1, 0, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(0, 1, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}

// The texture and blending the batch's quads draw with.
void BindBatchTexture(QuadBatch& batch)
{
    if (batch.material != nullptr) {
        batch.material->BindBaseTexture();
        batch.material->ApplyBlend();
    }
}

} // namespace

void BeginGUIDraw()
{
    GLint viewport[4] = {0, 0, 0, 0};
    // The root is the viewport in force at this call, so that has to be set first.
    glGetIntegerv(GL_VIEWPORT, viewport);
    g_clip.entries[0] = {static_cast<std::int16_t>(viewport[0]), static_cast<std::int16_t>(viewport[1]),
                         static_cast<std::int16_t>(viewport[2]), static_cast<std::int16_t>(viewport[3]), false};
    // Read here only: an opacity set while drawing takes effect at the next BeginGUIDraw.
    g_clip.alphas[0] = g_drawOpacity;
    g_clip.top = 0;
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    // EndGUIDraw pops this matrix, so the two calls must pair. The model-view matrix is replaced
    // without being saved.
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // GUI pictures are textured quads, whatever the world's drawing left.
    glEnable(GL_TEXTURE_2D);
}

void SetGUIDrawOpacity(float opacity)
{
    g_drawOpacity = std::isnan(opacity) ? 1.0f : std::clamp(opacity, 0.0f, 1.0f);
}

float GetGUIDrawOpacity()
{
    return g_drawOpacity;
}

void EndGUIDraw()
{
    // From here pushes are refused, but entry 0 keeps its values, so the clip size still answers
    // the last root's.
    g_clip.top = -1;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

bool PushGUIClipRect(int x, int y, int width, int height, const Vector& colour, bool clear,
                     float alpha)
{
    const Zel::EntryState& display = Zel::GetEntryState();
    // A refused push changes nothing, so only a push that answered true may be matched with a pop;
    // otherwise the parent's rectangle goes instead.
    if (g_clip.top < 0 || g_clip.top + 1 >= kGUIClipStackSize || x + width < 0 ||
        x >= display.screenWidth || height < 1 || width < 1 || y + height < 0 ||
        y >= display.screenHeight) {
        return false;
    }
    const ClipEntry& parent = g_clip.entries[g_clip.top];
    ++g_clip.top;
    // Positions add up from the parent's, 100 and 20 making 120, but the size is taken as given
    // and may reach past the parent.
    g_clip.entries[g_clip.top] = {static_cast<std::int16_t>(parent.x + x), static_cast<std::int16_t>(parent.y + y),
                                  static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), clear};
    g_clip.alphas[g_clip.top] = alpha;
    SetViewportFrom(g_clip.entries[g_clip.top]);
    // Only the root's alpha joins in; rectangles in between do not fade the fill.
    const float fillAlpha = alpha * g_clip.alphas[0];
    if (AlphaByte(fillAlpha) >= 1 && !IsNoColour(colour)) {
        FillClipRect(colour, fillAlpha);
    }
    if (clear) {
        // glClear ignores the viewport: unless a scissor box is on, depth and stencil are cleared
        // for the whole surface.
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
    }
    return true;
}

void PopGUIClipRect()
{
    if (g_clip.top <= 0) {
        return;
    }
    --g_clip.top;
    const ClipEntry& entry = g_clip.entries[g_clip.top];
    SetViewportFrom(entry);
    if (entry.clear) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

float GetGUIAlphaProduct()
{
    float product = 1.0f;
    for (int i = 0; i <= g_clip.top; ++i) {
        product *= g_clip.alphas[i];
    }
    return product;
}

int GetGUIClipWidth()
{
    return g_clip.entries[std::max(g_clip.top, 0)].width;
}

int GetGUIClipHeight()
{
    return g_clip.entries[std::max(g_clip.top, 0)].height;
}

int GetGUIClipDepth()
{
    return g_clip.top;
}

std::uint8_t GUIColourByte(float component)
{
    // Written as a negation so that NaN gives 0 as well. The cast below truncates: 0.5 gives 127.
    if (!(component > 0.0f)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(component * 255.0f, 255.0f));
}

GUIQuad MakeGUIQuad(int flags, float x, float y, float width, float height, int quarterTurns)
{
    const int* permutation = kUnflipped;
    // With both flip bits set neither test matches and the image stays unflipped.
    if ((flags & kFlipMask) == kFlipTopToBottom) {
        permutation = kTopToBottom;
    } else if ((flags & kFlipMask) == kFlipLeftToRight) {
        permutation = kLeftToRight;
    }
    const float positions[4][2] = {
        {x, 1 - y}, {x, 1 - (y + height)}, {x + width, 1 - (y + height)}, {x + width, 1 - y}};
    GUIQuad quad;
    for (int v = 0; v < 4; ++v) {
        // Each turn moves the texture one vertex on, anticlockwise, while the rectangle keeps its
        // shape. With one turn vertex 0 takes corner 3 of the permutation; adding 4 before the
        // second modulo keeps the index from going negative.
        const int corner = permutation[((v - quarterTurns) % 4 + 4) % 4];
        std::copy_n(positions[v], 2, quad.position[v]);
        std::copy_n(kTextureCorners[corner], 2, quad.texCoord[v]);
    }
    return quad;
}

int GUIBatchQuarterTurns(float degrees)
{
    if (!std::isfinite(degrees)) {
        return 0;
    }
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0) {
        degrees += 360.0f;
    }
    // Adding 45 rounds to the nearest turn: 44 gives 0, 45 gives 1, and 315 reaches 4, which wraps
    // to 0.
    return static_cast<int>((degrees + 45.0f) / 90.0f) % 4;
}

void AddGUIBatchQuad(std::uint32_t glTexture, Material* material, const GUIQuad& quad,
                     const Vector& colour, float alpha)
{
    QuadBatch& batch = Batch();
    const bool coloured = !IsNoColour(colour);
    const bool full = batch.coloured ? batch.count > kColouredBatchLimit : batch.count >= kPlainBatchLimit;
    if (glTexture != batch.glTexture || coloured != batch.coloured || alpha != batch.alpha || full) {
        // The flush reads the old kind, alpha and material, so it precedes their replacement. A
        // second image with the same texture, kind and alpha joins without a flush, and the first
        // one's material serves both.
        FlushGUIQuadBatch(batch.alpha);
        batch.glTexture = glTexture;
        batch.material = material;
        batch.coloured = coloured;
        batch.alpha = alpha;
    }
    // A coloured vertex carries the clip stack's alpha of this moment; plain quads get theirs at
    // the flush.
    const std::uint8_t bytes[4] = {GUIColourByte(colour.x), GUIColourByte(colour.y), GUIColourByte(colour.z),
                                   AlphaByte(GetGUIAlphaProduct() * alpha)};
    for (int v = 0; v < 4; ++v) {
        if (coloured) {
            batch.colouredVertices[batch.count / kColouredVertexFloats] = {
                {quad.position[v][0], quad.position[v][1], 0.0f},
                {bytes[0], bytes[1], bytes[2], bytes[3]},
                {quad.texCoord[v][0], quad.texCoord[v][1]}};
            batch.count += kColouredVertexFloats;
        } else {
            batch.plainVertices[batch.count / kPlainVertexFloats] = {
                {quad.position[v][0], quad.position[v][1], 0.0f}, {quad.texCoord[v][0], quad.texCoord[v][1]}};
            batch.count += kPlainVertexFloats;
        }
    }
}

void FlushGUIQuadBatch(float alpha)
{
    QuadBatch& batch = Batch();
    if (batch.count == 0) {
        return;
    }
    glDisable(GL_LIGHTING);
    ServiceTextureCache();
    BindBatchTexture(batch);
    if (batch.coloured) {
        GLRender::DrawQuadVertices(batch.colouredVertices.data(), batch.count / kColouredVertexFloats);
    } else {
        glColor4f(1.0f, 1.0f, 1.0f, GetGUIAlphaProduct() * alpha);
        GLRender::DrawTexturedQuads(batch.plainVertices.data(), batch.count / kPlainVertexFloats);
    }
    glEnable(GL_LIGHTING);
    batch.count = 0;
}

std::uint32_t GetGUIBatchTexture()
{
    return Batch().glTexture;
}

int GetGUIBatchQuadCount()
{
    const QuadBatch& batch = Batch();
    return batch.count / ((batch.coloured ? kColouredVertexFloats : kPlainVertexFloats) * 4);
}

float GetGUIBatchAlpha()
{
    return Batch().alpha;
}

void ReleaseGUIBatchTexture(std::uint32_t glTexture, const Material* material)
{
    QuadBatch& batch = Batch();
    if (batch.glTexture != glTexture && (material == nullptr || batch.material != material)) {
        return;
    }
    // This has to run before the texture is deleted: waiting quads are drawn while it still
    // exists, and forgetting it afterwards keeps a reused texture number or a dead material from
    // matching.
    FlushGUIQuadBatch(batch.alpha);
    batch.glTexture = 0;
    batch.material = nullptr;
}
