// Drawing an emitter's particles in the scene's emitter pass: quads turned
// to the camera or laid in a plane (with frame blending in five passes), one
// ribbon through the particles, or quads stretched along their trails; the
// chunks of chunky particles are gobs of their own and are only placed here.
// Texture frames advance as the particles are drawn.
#include <algorithm>
#include <cmath>
#include <vector>

#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/models/Model.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/LightningEmitter.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/Scene.h"

namespace {

using Vertex = GLRender::ColouredTexturedVertex;

constexpr std::size_t kInitialVertexRoom = 1000;

// One shared buffer per drawing routine: it grows to twice what a drawing
// needs and never shrinks, so steady scenes allocate nothing.
std::vector<Vertex>& RoutineBuffer(int routine, std::size_t particles)
{
    // Each routine passes its own index, 0 to 2, and gets its buffer back emptied. The contents
    // last only until that routine asks again, so a caller must draw its vertices before another
    // emitter runs the same routine.
    static std::vector<Vertex> buffers[3];
    std::vector<Vertex>& buffer = buffers[routine];
    if (buffer.capacity() == 0)
        buffer.reserve(kInitialVertexRoom);
    // Four vertices per particle are guaranteed, so callers can append one quad per particle
    // without a reallocation. With the first reserve of 1000, 250 particles just fit; 251 need
    // 1004 and raise the reserve to 2008.
    if (4 * particles > buffer.capacity())
        buffer.reserve(8 * particles);
    buffer.clear();
    return buffer;
}

struct Cell {
    float u0, u1, v0, v1;
};

// Frames count along the rows from the top of the texture, while v grows upward, hence the
// subtraction from 1. On a 4 by 2 grid frame 5 is row 1, column 1: u 0.25 to 0.5, v 0 to 0.5. A
// missing node or a grid size of 0 or less counts as one cell, and a negative frame as frame 0.
Cell CellOf(const EmitterNode* node, int frame)
{
    const int xg = node != nullptr && node->xGrid > 0 ? node->xGrid : 1;
    const int yg = node != nullptr && node->yGrid > 0 ? node->yGrid : 1;
    const int k = std::max(frame, 0);
    const int row = k / xg;
    const int column = k - xg * row;
    return {static_cast<float>(column) / static_cast<float>(xg), static_cast<float>(column + 1) / static_cast<float>(xg),
            1.0f - static_cast<float>(row + 1) / static_cast<float>(yg), 1.0f - static_cast<float>(row) / static_cast<float>(yg)};
}

// A model's colour or alpha that is not a number is none.
std::uint8_t Byte(float value)
{
    // NaN needs its own test because clamp would pass it through and its conversion to an integer
    // is undefined. Other values are limited to 0..1 and truncated, so 0.5 becomes 127.
    return std::isnan(value) ? 0 : static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

// A vertex colour as its four bytes, made once for a particle's corners.
struct Colour {
    Colour(const Vector& colour, float alpha) : bytes{Byte(colour.x), Byte(colour.y), Byte(colour.z), Byte(alpha)} {}
    std::uint8_t bytes[4];
};

Vertex MakeVertex(const Vector& p, const Colour& colour, float u, float v)
{
    return {{p.x, p.y, p.z}, {colour.bytes[0], colour.bytes[1], colour.bytes[2], colour.bytes[3]}, {u, v}};
}

Vertex MakeVertex(const Vector& p, const Vector& colour, float alpha, float u, float v)
{
    return MakeVertex(p, Colour(colour, alpha), u, v);
}

Quaternion CameraOrientation()
{
    // Outside Camera::Render there is no current camera, and the default quaternion stands in.
    const Camera* camera = CurrentRenderCamera();
    return camera != nullptr ? camera->GetOrientation() : Quaternion{};
}

// Turns an age into a fraction of life by multiplication: a life of 2 gives 0.5, so age 0.5 is
// fraction 0.25. A life of 0 or less avoids the division and counts as 100.
float LifeFactor(float lifeExp)
{
    return lifeExp > 0.0f ? 1.0f / lifeExp : 0.01f;
}

// The camera's view-plane axes turned to run along a segment.
void AxesAlong(const Vector& d, const Vector& x, const Vector& y, Vector& outX, Vector& outY, float& length)
{
    // The segment is split into its parts along the two view axes; its depth part is dropped, so
    // length is the length as seen on the view plane. For d = 3x + 4y, m is 3, n is 4 and length
    // 5: outY = 0.6x + 0.8y runs along the segment and outX = 0.8x - 0.6y across it. The pair
    // keeps the handedness of x and y, so quads built on it keep their winding whichever way the
    // segment points.
    const float m = DotProduct(x, d);
    const float n = DotProduct(y, d);
    length = std::sqrt(m * m + n * n);
    if (length > 0.00001f) {
        outX = (x * n - y * m) * (1.0f / length);
        outY = (x * m + y * n) * (1.0f / length);
    } else {
        // A segment that has no extent on screen, such as one pointing straight at the camera,
        // gives no direction to divide out; the camera's own axes are used, and length keeps its
        // tiny value or 0.
        outX = x;
        outY = y;
    }
}

// What the ribbon and the motion blur share: the camera's view-plane axes,
// the gob's scale and alpha, and the life fraction of a particle.
struct StripSetup {
    explicit StripSetup(const PartEmitter& emitter)
        : lifeFactor(LifeFactor(emitter.values[kLifeExp])), gobScale(emitter.GetGobScale()),
          gobAlpha(emitter.gob != nullptr ? emitter.gob->GetEffectiveAlpha() : 1.0f),
          lightning(emitter.kindTag == 6)
    {
        const Quaternion cameraOrientation = CameraOrientation();
        x = RotateVector(cameraOrientation, kUnitX);
        y = RotateVector(cameraOrientation, kUnitY);
    }
    // Lightning grades its bolt by point index rather than by age.
    float LifeFraction(const Particle& particle, std::size_t index, std::size_t count) const
    {
        // The index fraction never reaches 1: four points give 0, 0.25, 0.5 and 0.75.
        return lightning ? static_cast<float>(index) / static_cast<float>(count) : particle.age * lifeFactor;
    }

    Vector x;
    Vector y;
    float lifeFactor;
    float gobScale;
    float gobAlpha;
    bool lightning;
};

} // namespace

void BeginEmitterPass()
{
    // Depth writes are off so that blended particles do not hide each other. Normals are switched
    // off because the particle vertices carry only position, colour and texture coordinates.
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

void EndEmitterPass()
{
    // Depth writes must be back on before later opaque drawing, and before a depth clear, which
    // the mask would also block.
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_NORMAL_ARRAY);
}

void PartEmitter::Render()
{
    const Model* model = gob != nullptr ? gob->GetModel() : nullptr;
    // A model can only come from a gob, so the null test on the model also covers the gob calls
    // that follow it.
    const bool stencil = model != nullptr && (gob->HasStencilMark() != 0 ||
                                              (model->classification & Model::kClassStencilMarked) != 0);
    if (stencil) {
        glEnable(GL_STENCIL_TEST);
        // A stencil-marked emitter leaves no colour: its fragments that pass the depth test write
        // 1 into the lowest stencil bit, the only bit the mask lets through.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilMask(1);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
    } else {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0);
        glDisable(GL_STENCIL_TEST);
    }
    const EmitterNode* node = GetEmitterNode();
    // A P2P emitter without a target draws nothing, but still runs through the state reset at the
    // end. Otherwise a chunk name takes precedence over the render mode.
    if (!(HasFlag(kEmitterP2P) && GetTarget() == nullptr)) {
        if (node != nullptr && node->chunkName[0] != '\0')
            PlaceChunks();
        else if (renderMode == kRenderMotionBlur)
            RenderMotionBlur();
        else if (renderMode == kRenderLinked)
            RenderBoltsAndRibbon();
        else
            RenderQuads();
    }
    // The colour mask must be reopened here, or everything drawn after a marked emitter would stay
    // invisible.
    if (stencil) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0);
        glDisable(GL_STENCIL_TEST);
    }
}

// False means that no GL state was touched and the caller returns at once; true must be matched by
// EndDrawing with the same fogWasOn.
bool PartEmitter::BeginDrawing(std::size_t particles, bool& fogWasOn)
{
    fogWasOn = false;
    if (particles == 0)
        return false;
    ApplyDrawState(fogWasOn);
    // The argument is the seconds one texture frame lasts, 0.1 at 10 frames per second, or 0 when
    // the rate is 0 or less. This runs once per drawing, before the vertices are built, so they
    // use the frames as just advanced.
    AdvanceFrames(values[kFps] > 0.0f ? 1.0f / values[kFps] : 0.0f);
    return true;
}

// Writes fogWasOn only when it finds fog in the additive case, so the caller must set it to false
// first.
void PartEmitter::ApplyDrawState(bool& fogWasOn)
{
    // The material goes first so that the emitter's own blend and depth settings below override
    // what its pass state sets.
    if (material != nullptr) {
        material->BindBaseTexture();
        material->ApplyPassState(0);
    }
    // Set again for each emitter although the pass began this way, because EndDrawing turns depth
    // writes and lighting back on, and a punch-through emitter leaves blending off and the alpha
    // test on.
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    switch (blendMode) {
    case kBlendNormal:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case kBlendPunchThrough:
        glDisable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        break;
    default:
        // Added light must not be fogged: every overlapping quad would add the fog colour once
        // more. Fog is therefore off while drawing, and remembered so that EndDrawing can restore
        // it.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        fogWasOn = glIsEnabled(GL_FOG) != 0;
        if (fogWasOn)
            glDisable(GL_FOG);
        break;
    }
}

void PartEmitter::EndDrawing(bool fogWasOn)
{
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (fogWasOn)
        glEnable(GL_FOG);
}

void PartEmitter::RenderQuads()
{
    const Quaternion cameraOrientation = CameraOrientation();
    // In spite of its name, upAxis is the normal of the quad's plane and the axis it spins about;
    // the quad's up direction is made later as upAxis cross right, as Z cross X gives Y. The
    // default faces the camera, and the modes below lay the quad in the emitter's own plane or the
    // world's horizontal one.
    Vector upAxis = RotateVector(cameraOrientation, kUnitZ);
    Quaternion base = cameraOrientation;
    float verticalSign = 1.0f;
    if (renderMode == kRenderLocalZ) {
        upAxis = axisZ;
        base = worldOrientation;
    } else if (renderMode == kRenderWorldZ) {
        upAxis = kUnitZ;
        base = {};
    } else if (renderMode != kRenderNormal) {
        // Negative when the camera is upside down, so that quads aligned to world Z still stand
        // upright on screen.
        verticalSign = RotateVector(cameraOrientation, kUnitY).z < 0.0f ? -1.0f : 1.0f;
    }
    const float lifeFactor = LifeFactor(values[kLifeExp]);
    const Scene* const scene = CurrentScene();
    // This must come before BeginDrawing, which would return on an empty emitter without applying
    // its state.
    if (live.empty() && scene != nullptr && scene->IsPreparingDraws()) {
        DrawQuadStateWithoutParticles();
        return;
    }
    bool fogWasOn = false;
    if (!BeginDrawing(live.size(), fogWasOn))
        return;
    const EmitterNode* node = GetEmitterNode();
    const bool twoSided = node != nullptr && node->twoSidedTexture != 0;
    if (twoSided)
        glDisable(GL_CULL_FACE);
    glPushMatrix();
    const bool blending = node != nullptr && node->frameBlending != 0;
    // Every pass draws all the particles: the first with the emitter's blend mode, the other four
    // added on top with neighbouring frames.
    const int passes = blending ? 5 : 1;
    const float gobAlpha = gob != nullptr ? gob->GetEffectiveAlpha() : 1.0f;
    const float gobScale = GetGobScale();
    const float d = values[kFps] > 0.0f ? 1.0f / values[kFps] : 0.0f;
    const bool forward = values[kFrameEnd] >= values[kFrameStart];
    const bool splat = HasFlag(kEmitterSplat);
    const std::size_t count = live.size();
    std::vector<Vertex>& vertices = RoutineBuffer(0, count);
    // Sized in full because quads are stored by index, from the back; each pass overwrites all of
    // them.
    vertices.resize(4 * count);
    for (int pass = 0; pass < passes; ++pass) {
        if (pass == 1) {
            // Set once, this holds for passes 1 to 4. fogWasOn is only ever raised here, since an
            // additive emitter has already turned fog off and recorded it.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            if (glIsEnabled(GL_FOG) != 0) {
                glDisable(GL_FOG);
                fogWasOn = true;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Particle& particle = *live[i];
            ParticleLook look = LookAt(particle.age * lifeFactor);
            float halfWidth = look.width * 0.5f;
            float halfHeight = look.height * 0.5f;
            if (splat) {
                // Splat sizes replace the look's and are used as half extents without halving: a
                // start size of 2 gives a quad 4 wide. Particles in flight use the start size,
                // stuck ones the end size, and a height of 0 makes a square.
                const float width = particle.stuck != 0 ? values[kSizeEnd] : values[kSizeStart];
                const float height = particle.stuck != 0 ? values[kSizeEndY] : values[kSizeStartY];
                halfWidth = width;
                halfHeight = height != 0.0f ? height : width;
            }
            if (gobScale != 1.0f) {
                halfWidth *= gobScale;
                halfHeight *= gobScale;
            }
            // Most particles do not spin: their quads take the basis as it is.
            const Quaternion q = particle.stuck != 0
                                     ? Quaternion::FromAxisAngle(particle.direction, particle.spin) * particle.orientation
                                 : particle.spin == 0.0f ? base
                                                         : Quaternion::FromAxisAngle(upAxis, particle.spin) * base;
            Vector right;
            Vector up;
            // Both axes come from the particle's orientation here, so q and with it the spin have
            // no effect in this mode.
            if (renderMode == kRenderParticleDirection) {
                right = RotateVector(particle.orientation, kUnitX);
                up = RotateVector(particle.orientation, kUnitZ);
            } else {
                right = RotateVector(q, kUnitX);
                // World-aligned quads keep a vertical up, so spin moves only their right axis.
                // Splats are made perpendicular to their direction instead of to the shared axis.
                up = renderMode == kRenderAlignedWorldZ ? Vector{0.0f, 0.0f, verticalSign}
                                                         : CrossProduct(splat ? particle.direction : upAxis, right);
            }
            // The frame and weight of this pass.
            int frame = particle.frame;
            float weight = blending ? 0.5f : 1.0f;
            if (blending) {
                // The part of the current frame's time already spent, or 0 when the frame rate is
                // 0 or less.
                const float t = d > 0.0f ? (particle.age - particle.frameTime) / d : 0.0f;
                const int step = forward ? 1 : -1;
                const int passFrames[5] = {particle.frame, particle.frame + step, particle.frame - step,
                                           particle.frame + 2 * step, particle.frame - 2 * step};
                // At 10 frames per second a particle of age 0.53 whose frame 4 began at 0.5 has t
                // = 0.3. Playing forward, the passes draw frames 4, 5, 3, 6 and 2 with weights
                // 0.5, 0.15, 0.85, 0.075 and 0.175.
                const float weights[5] = {0.5f, 0.5f * t, 1.0f - 0.5f * t, 0.25f * t, 0.25f * (1.0f - t)};
                frame = passFrames[pass];
                weight = weights[pass];
                // The blending passes of a frame outside the range (all of
                // them when there is one frame) draw invisibly.
                const float low = std::min(values[kFrameStart], values[kFrameEnd]);
                const float high = std::max(values[kFrameStart], values[kFrameEnd]);
                if (pass > 0 && (values[kFrameStart] == values[kFrameEnd] || static_cast<float>(frame) < low ||
                                 static_cast<float>(frame) > high)) {
                    // The quad is hidden rather than skipped: its place in the buffer still holds
                    // the previous pass's quad, which would be drawn a second time.
                    frame = 0;
                    weight = 0.0f;
                }
            }
            // Unblended particles can have a negative frame too. CellOf alone would show them as
            // frame 0; the zero weight makes them transparent.
            if (frame < 0) {
                frame = 0;
                weight = 0.0f;
            }
            const Cell cell = CellOf(node, frame);
            const Colour colour(look.colour, look.alpha * gobAlpha * weight);
            const Vector r = right * halfWidth;
            const Vector u = up * halfHeight;
            const Vector& p = particle.position;
            // Filled in reverse, so live[0] is drawn last and lies over the others: of three
            // particles it takes vertices 8 to 11. With depth writes off, this order alone decides
            // how the particles overlap.
            Vertex* quad = &vertices[4 * (count - 1 - i)];
            quad[0] = MakeVertex(p - r - u, colour, cell.u0, cell.v0);
            quad[1] = MakeVertex(p + r - u, colour, cell.u1, cell.v0);
            quad[2] = MakeVertex(p + r + u, colour, cell.u1, cell.v1);
            quad[3] = MakeVertex(p - r + u, colour, cell.u0, cell.v1);
        }
        GLRender::DrawQuadVertices(vertices.data(), static_cast<std::int32_t>(vertices.size()));
    }
    glPopMatrix();
    if (twoSided)
        glEnable(GL_CULL_FACE);
    EndDrawing(fogWasOn);
}

// Applies the state of a real drawing without BeginDrawing, so no texture frames advance.
void PartEmitter::DrawQuadStateWithoutParticles()
{
    bool fogWasOn = false;
    ApplyDrawState(fogWasOn);
    const EmitterNode* node = GetEmitterNode();
    const bool twoSided = node != nullptr && node->twoSidedTexture != 0;
    if (twoSided)
        glDisable(GL_CULL_FACE);
    const Colour clear(Vector{}, 0.0f);
    // All four corners share one point and have zero alpha, so the draw call is made but nothing
    // shows.
    const Vertex quad[4] = {MakeVertex(worldPosition, clear, 0.0f, 0.0f), MakeVertex(worldPosition, clear, 1.0f, 0.0f),
                            MakeVertex(worldPosition, clear, 1.0f, 1.0f), MakeVertex(worldPosition, clear, 0.0f, 1.0f)};
    GLRender::DrawQuadVertices(quad, 4);
    // Blended frames draw their later passes added.
    if (node != nullptr && node->frameBlending != 0) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        if (glIsEnabled(GL_FOG) != 0) {
            glDisable(GL_FOG);
            fogWasOn = true;
        }
        GLRender::DrawQuadVertices(quad, 4);
    }
    if (twoSided)
        glEnable(GL_CULL_FACE);
    EndDrawing(fogWasOn);
}

void PartEmitter::RenderBoltsAndRibbon()
{
    // A lightning emitter draws its forks before its own bolt.
    if (LightningEmitter* bolt = AsLightningEmitter())
        for (std::size_t j = 0; j < bolt->GetActiveBranchCount(); ++j)
            bolt->branches[j]->RenderLinked();
    // Forks and bolt use the same vertex buffer, which works because each RenderLinked draws its
    // vertices before it returns.
    RenderLinked();
}

void PartEmitter::RenderLinked()
{
    bool fogWasOn = false;
    // A single particle gets past this test but has no segment: the state is applied and its frame
    // advances, yet nothing is drawn.
    if (!BeginDrawing(live.size(), fogWasOn))
        return;
    const std::size_t count = live.size();
    const StripSetup strip(*this);
    const EmitterNode* node = GetEmitterNode();
    std::vector<Vertex>& vertices = RoutineBuffer(1, count);
    // A bolt's points are drawn with their zigzag offsets.
    const LightningEmitter* bolt = AsLightningEmitter();
    // Points beyond the end of the offset list, and all points of other emitters, stay at the
    // particle's position.
    const auto point = [&](std::size_t i) {
        return bolt != nullptr && i < bolt->pointOffsets.size() ? live[i]->position + bolt->pointOffsets[i]
                                                                : live[i]->position;
    };
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Particle& particle = *live[i];
        const ParticleLook look = LookAt(strip.LifeFraction(particle, i, count));
        const Vector a = point(i);
        const Vector b = point(i + 1);
        Vector sideX;
        Vector sideY;
        float length = 0.0f;
        AxesAlong(b - a, strip.x, strip.y, sideX, sideY, length);
        // The full width goes to each side and a quarter of the height past each end: width 2 and
        // height 4 at scale 1 give a ribbon 4 wide whose segments overshoot by 1.
        const float w = look.width * strip.gobScale;
        const float h = look.height * 0.5f * 0.5f * strip.gobScale;
        const Cell cell = CellOf(node, particle.frame);
        const float alpha = look.alpha * strip.gobAlpha;
        Vertex k1 = MakeVertex(a + sideX * w - sideY * h, look.colour, alpha, cell.u1, cell.v0);
        Vertex k4 = MakeVertex(a - sideX * w - sideY * h, look.colour, alpha, cell.u0, cell.v0);
        if (i > 0) {
            // The ribbon has no gaps: a segment starts where the last ended.
            const Vertex* last = &vertices[vertices.size() - 4];
            // Relies on the order of the pushes below: in the previous quad, vertex 1 is the far
            // corner on the +sideX side and vertex 2 the one on the -sideX side. Only positions
            // are taken over; colour, alpha and texture coordinates remain this segment's own, so
            // colour changes in steps along the ribbon.
            k1.position[0] = last[1].position[0];
            k1.position[1] = last[1].position[1];
            k1.position[2] = last[1].position[2];
            k4.position[0] = last[2].position[0];
            k4.position[1] = last[2].position[1];
            k4.position[2] = last[2].position[2];
        }
        vertices.push_back(k1);
        vertices.push_back(MakeVertex(b + sideX * w + sideY * h, look.colour, alpha, cell.u1, cell.v1));
        vertices.push_back(MakeVertex(b - sideX * w + sideY * h, look.colour, alpha, cell.u0, cell.v1));
        vertices.push_back(k4);
    }
    if (!vertices.empty())
        GLRender::DrawQuadVertices(vertices.data(), static_cast<std::int32_t>(vertices.size()));
    EndDrawing(fogWasOn);
}

void PartEmitter::RenderMotionBlur()
{
    bool fogWasOn = false;
    if (!BeginDrawing(live.size(), fogWasOn))
        return;
    // Blur quads are drawn from both sides; culling is turned on again after the draw, whatever it
    // was before.
    glDisable(GL_CULL_FACE);
    const std::size_t count = live.size();
    const StripSetup strip(*this);
    const EmitterNode* node = GetEmitterNode();
    std::vector<Vertex>& vertices = RoutineBuffer(2, count);
    for (std::size_t i = 0; i < count; ++i) {
        const Particle& particle = *live[i];
        const ParticleLook look = LookAt(strip.LifeFraction(particle, i, count));
        Vector sideX;
        Vector sideY;
        float length = 0.0f;
        AxesAlong(particle.position - particle.trailPoint, strip.x, strip.y, sideX, sideY, length);
        // Keeps the division for the tail defined. A particle that has not moved gets a plain quad
        // along the camera's axes, as its head and tail coincide.
        if (length == 0.0f)
            length = 1.0f;
        const float halfWidth = look.width * 0.5f;
        const float scale = strip.gobScale;
        const float w = 2.0f * halfWidth * scale;
        const float h = look.height * 0.5f * 0.5f * scale;
        const Cell cell = CellOf(node, particle.frame);
        const float head = look.alpha * strip.gobAlpha;
        // A long trail fades toward its tail.
        const float tail = head * std::min(2.0f * halfWidth / length, 1.0f);
        const Vector& p = particle.position;
        const Vector& t = particle.trailPoint;
        vertices.push_back(MakeVertex(p + sideX * w + sideY * h, look.colour, head, cell.u1, cell.v1));
        vertices.push_back(MakeVertex(p - sideX * w + sideY * h, look.colour, head, cell.u0, cell.v1));
        vertices.push_back(MakeVertex(t - sideX * w - sideY * h, look.colour, tail, cell.u0, cell.v0));
        vertices.push_back(MakeVertex(t + sideX * w - sideY * h, look.colour, tail, cell.u1, cell.v0));
    }
    GLRender::DrawQuadVertices(vertices.data(), static_cast<std::int32_t>(vertices.size()));
    glEnable(GL_CULL_FACE);
    EndDrawing(fogWasOn);
}

// Issues no GL calls and advances no texture frames; it only moves the chunks' gobs to their
// particles.
void PartEmitter::PlaceChunks()
{
    for (const auto& each : live) {
        ChunkyParticle* chunky = each->AsChunky();
        if (chunky == nullptr || chunky->instance == nullptr)
            continue;
        chunky->instance->SetPosition(chunky->position);
        // Once stuck, or with no particle rotation set, a chunk keeps the orientation its gob
        // already has; only its position is still updated.
        if (values[kParticleRot] != 0.0f && chunky->stuck == 0)
            chunky->instance->SetOrientation(Quaternion::FromAxisAngle(chunky->direction, chunky->spin));
    }
}
