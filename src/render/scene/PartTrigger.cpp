/*
 * Builds flat trigger polygons, draws them and answers segment queries against them. Creation
 * settles the points on the ground, takes bounds from them, cuts the polygon into triangles and
 * files the part into the rooms. The filled drawing and the hit test then share that one triangle
 * list. Switching a volume on derives a strip and two caps from the same vertices and widens the
 * bounds. From then on the part leaves the plain drawing pass and is drawn by the stencil pass
 * instead, which depends on the GL state it sets step by step.
 */
#include "render/scene/PartTrigger.h"

#include <algorithm>
#include <cmath>

#include "exobase/GeometricQueries.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/ImmediateMode.h"
#include "render/models/Model.h"
#include "render/scene/FrameLists.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "render/scene/SceneTreeNode.h"

namespace {

// Ground queries run from this height down to kGroundQueryBottom.
constexpr float kGroundQueryTop = 1000.0f;
// Ground below this height is not found, so a point over it keeps the height it came with.
constexpr float kGroundQueryBottom = -11.0f;
// The second try beside a point the first missed, and the lift above the
// ground that keeps the polygon out of it.
constexpr float kGroundRetryOffset = 0.01f;
constexpr float kGroundLift = 0.01f;
// Starting extents for the bounds, set inside out so that the first vertex replaces both.
// Coordinates are expected to stay within this size.
constexpr float kNoBounds = 100000.0f;

// Twice the signed area of a, b, c seen from above: positive when they turn
// counter-clockwise.
float TurnXY(const Vector& a, const Vector& b, const Vector& c)
{
    // For (0,0), (1,0), (0,1) this gives 1 * 1 - 0 * 0 = 1; with the last two swapped it gives -1,
    // and points on one line give 0.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside or on the edges of a counter-clockwise triangle, seen from above.
bool InsideXY(const Vector& p, const Vector& a, const Vector& b, const Vector& c)
{
    // The corners must be counter-clockwise: for a clockwise triangle even a point in its middle
    // fails. Points on an edge count as inside, so a vertex touching an ear's edge also forces a
    // split.
    return TurnXY(a, b, p) >= 0.0f && TurnXY(b, c, p) >= 0.0f && TurnXY(c, a, p) >= 0.0f;
}

void Emit(std::vector<Vector>& out, const Vector& a, const Vector& b, const Vector& c)
{
    out.insert(out.end(), {a, b, c});
}

void Fan(const std::vector<Vector>& vertices, const std::vector<int>& list, std::vector<Vector>& out)
{
    // Four indices give the triangles 0,1,2 and 0,2,3. Fewer than three give nothing.
    for (std::size_t i = 1; i + 1 < list.size(); ++i)
        Emit(out, vertices[static_cast<std::size_t>(list[0])], vertices[static_cast<std::size_t>(list[i])],
             vertices[static_cast<std::size_t>(list[i + 1])]);
}

// Polygons the ear cutting cannot be trusted with: repeated, collinear or
// non-finite points, or points beyond the search's starting x.
bool NeedsFan(const std::vector<Vector>& vertices, const std::vector<int>& list)
{
    const std::size_t n = list.size();
    // The neighbours wrap round with the modulo, so corners that span the end of the list are
    // tested too. The pair search makes this quadratic in the number of points.
    for (std::size_t i = 0; i < n; ++i) {
        const Vector& p = vertices[static_cast<std::size_t>(list[i])];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
            std::fabs(p.x) >= PartTrigger::kLargestX)
            return true;
        const Vector& q = vertices[static_cast<std::size_t>(list[(i + 1) % n])];
        const Vector& r = vertices[static_cast<std::size_t>(list[(i + 2) % n])];
        if (TurnXY(p, q, r) == 0.0f)
            return true;
        for (std::size_t j = i + 1; j < n; ++j) {
            const Vector& o = vertices[static_cast<std::size_t>(list[j])];
            // Height is left out: two points directly above each other are a repeat here, because
            // the cutting works only in x and y.
            if (o.x == p.x && o.y == p.y)
                return true;
        }
    }
    return false;
}

} // namespace

void TriangulatePolygon(const std::vector<Vector>& vertices, std::vector<int> indices, std::vector<Vector>& out)
{
    if (indices.size() < 3)
        return;
    if (NeedsFan(vertices, indices)) {
        Fan(vertices, indices, out);
        return;
    }
    const auto at = [&vertices](int index) -> const Vector& { return vertices[static_cast<std::size_t>(index)]; };
    // Each round cuts an ear or splits a piece off; a clean polygon needs far
    // fewer rounds than this.
    std::size_t rounds = 4 * indices.size() * indices.size() + 16;
    // Pieces still to cut, worked through without recursion.
    std::vector<std::vector<int>> pieces{std::move(indices)};
    // Pieces share the one round budget. A cut or a split adds exactly one triangle, so a polygon
    // of n vertices yields n - 2 in total, however it is divided.
    while (!pieces.empty()) {
        std::vector<int> list = std::move(pieces.back());
        pieces.pop_back();
        // A piece of two indices, which a split can leave behind, has no area and drops out here.
        while (list.size() >= 3) {
            if (rounds-- == 0) {
                Fan(vertices, list, out);
                break;
            }
            const std::size_t n = list.size();
            // The search below replaces this value because NeedsFan has already turned away any x
            // of kLargestX or more. Without that check cur could stay at n and index past the
            // list.
            std::size_t cur = n;
            float best = PartTrigger::kLargestX;
            for (std::size_t i = 0; i < n; ++i)
                if (at(list[i]).x < best) {
                    best = at(list[i]).x;
                    cur = i;
                }
            const std::size_t prev = (cur + n - 1) % n;
            const std::size_t next = (cur + 1) % n;
            const Vector a = FlatXY(at(list[prev]));
            const Vector b = FlatXY(at(list[cur]));
            const Vector c = FlatXY(at(list[next]));
            // Only a counter-clockwise ear can hold another vertex.
            std::size_t inside = n;
            float insideX = PartTrigger::kLargestX;
            if (TurnXY(a, b, c) > 0.0f)
                for (std::size_t i = 0; i < n; ++i) {
                    const int v = list[i];
                    if (v == list[prev] || v == list[cur] || v == list[next])
                        continue;
                    // Taking the left-most vertex inside the ear matters: the cut from it to cur
                    // then has no other vertex in its way.
                    if (InsideXY(at(v), a, b, c) && at(v).x < insideX) {
                        insideX = at(v).x;
                        inside = i;
                    }
                }
            if (inside == n) {
                Emit(out, at(list[prev]), at(list[cur]), at(list[next]));
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(cur));
                continue;
            }
            // Split at d: the ear d, cur, next is cut, and the run from d's
            // first occurrence to its next one becomes a piece of its own.
            const int d = list[inside];
            Emit(out, at(d), at(list[cur]), at(list[next]));
            // With the list 0,1,2,3, cur at 1 and d = 3, the triangle 3,1,2 has just been emitted.
            // The insertion gives 0,1,3,2,3; the run after the first 3 is 2,3 and the rest is
            // 0,1,3. The run is too short to cut, and the rest becomes the second triangle.
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(cur + 1), d);
            const auto first = std::find(list.begin(), list.end(), d);
            const auto second = std::find(first + 1, list.end(), d);
            std::vector<int> run(first + 1, second + 1);
            // The run takes one copy of d and the list keeps the other, so an index occurs at most
            // once in a piece and the next split finds exactly two.
            list.erase(first + 1, second + 1);
            pieces.push_back(std::move(run));
        }
    }
}

ModelNode* PartTrigger::GetTriggerNode()
{
    // Built on the first call and shared by the parts made in Create, so a change to it reaches
    // all of them and no part may free it.
    static ModelNode node = [] {
        ModelNode made;
        made.type = kNodeTrigger;
        return made;
    }();
    return &node;
}

PartTrigger::PartTrigger(ModelNode* triggerNode) : Part(triggerNode) {}

PartTrigger::~PartTrigger()
{
    // Frame lists hold plain pointers, so the part must leave them before its memory goes. Rooms
    // are dealt with in Remove, which is why deletion should go through it.
    RemovePartFromFrameLists(this);
}

PartTrigger* PartTrigger::Create(Scene* scene, float* points, int count, int heightsGiven, const float* colour,
                                 CVorObject* owner)
{
    auto* part = new PartTrigger(GetTriggerNode());
    SceneHitTest ground(0, SceneHitTest::kDefaultSurfaceMask, 0);
    for (int i = 0; i < count && points != nullptr; ++i) {
        float* point = points + 3 * i;
        if (heightsGiven == 0 && scene != nullptr) {
            // The first try is straight down at the point, the second 0.01 further along both x
            // and y. If both miss, the point keeps its own height and still gets the lift.
            for (const float offset : {0.0f, kGroundRetryOffset}) {
                // The record is reused for each query, so the result of the previous one is
                // cleared first.
                ground.ClearResult();
                ground.kind = 1;
                Vector hit;
                const float x = point[0] + offset;
                const float y = point[1] + offset;
                if (scene->IntersectSegment(&hit, &ground, x, y, kGroundQueryTop, x, y, kGroundQueryBottom) != 0) {
                    point[0] = hit.x;
                    point[1] = hit.y;
                    point[2] = hit.z;
                    break;
                }
            }
        }
        point[2] += kGroundLift;
        part->vertices.push_back({point[0], point[1], point[2]});
    }
    // With no points the bounds stay inverted, the minimum above the maximum, and there are no
    // triangles to hit or draw.
    part->boundsMin = {kNoBounds, kNoBounds, kNoBounds};
    part->boundsMax = {-kNoBounds, -kNoBounds, -kNoBounds};
    for (const Vector& vertex : part->vertices) {
        part->boundsMin = MinVector(part->boundsMin, vertex);
        part->boundsMax = MaxVector(part->boundsMax, vertex);
    }
    // Without a colour the part keeps alpha 0, and Render then draws nothing.
    if (colour != nullptr)
        std::copy(colour, colour + 4, part->colour);
    part->owner = owner;
    std::vector<int> indices(part->vertices.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<int>(i);
    TriangulatePolygon(part->vertices, indices, part->triangles);
    // Comes last because the rooms are chosen from the bounds, which must be final by now.
    AddTriggerToRooms(scene, part);
    return part;
}

void PartTrigger::Remove(Scene* scene, PartTrigger* part, int destroy)
{
    // Rooms let go of the part before it is deleted, or they would keep a dangling pointer. With
    // destroy at 0 the caller still owns the part.
    RemoveTriggerFromRooms(scene, part);
    if (destroy != 0)
        delete part;
}

void PartTrigger::SetVolume(PartTrigger* part, int on, int pass, float height)
{
    if (part == nullptr)
        return;
    part->volumeOn = on != 0 ? 1 : 0;
    part->volumePass = static_cast<std::uint8_t>(pass);
    part->volumeHalfHeight = std::fabs(height);
    // Switching off keeps the old geometry and the widened bounds; only the flag, pass and
    // half-height change.
    if (on == 0 || part->vertices.size() <= 1)
        return;
    const float h = part->volumeHalfHeight;
    part->volumeSides.clear();
    part->volumeTop.clear();
    part->volumeBottom.clear();
    // Sides alternate top and bottom for the strip. A vertex at z 1.01 with a half-height of 2
    // gives 3.01 and -0.99.
    for (const Vector& v : part->vertices) {
        part->volumeSides.push_back({v.x, v.y, v.z + h});
        part->volumeTop.push_back({v.x, v.y, v.z + h});
        part->volumeSides.push_back({v.x, v.y, v.z - h});
    }
    // The bottom cap runs backwards so that it faces down while the top faces up; the two stencil
    // passes tell faces apart by this winding.
    for (auto v = part->vertices.rbegin(); v != part->vertices.rend(); ++v)
        part->volumeBottom.push_back({v->x, v->y, v->z - h});
    // Repeating the first top and bottom pair closes the wall: four vertices give 10 strip points
    // and 8 triangles.
    const Vector first = part->volumeSides[0];
    const Vector second = part->volumeSides[1];
    part->volumeSides.push_back(first);
    part->volumeSides.push_back(second);
    // The box grows by the same height up and down, so its centre stays where it was when the part
    // was filed into rooms.
    part->boundsMin = MinOfPoints(part->volumeSides);
    part->boundsMax = MaxOfPoints(part->volumeSides);
}

void PartTrigger::SetVolumeColour(PartTrigger* part, const float* colour, int pulse, int additive, float alpha,
                                  float rate)
{
    if (part == nullptr)
        return;
    if (colour != nullptr)
        part->volumeColour = {colour[0], colour[1], colour[2]};
    part->volumeAlpha = alpha;
    part->pulse = pulse != 0 ? 1 : 0;
    part->pulseRate = rate;
    // This acts on the filled polygon in Render; the volume's tint blends by alpha whatever it
    // says.
    part->additive = additive != 0 ? 1 : 0;
}

int PartTrigger::IntersectLocalSegment(const Vector& start, Vector& end, Vector* outPoint, SceneHitTest& record,
                                       float /*partScale*/)
{
    // The box is a cheap early exit. With a volume built it is taller than the polygon, but a hit
    // still needs one of the flat triangles.
    if ((record.surfaceMask & kTriggerSurfaceBit) == 0 ||
        SegmentIntersectsBox(start, end, boundsMin, boundsMax) == kBoxMissed)
        return 0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Vector point;
        Vector normal;
        if (!SegmentIntersectsPolygon(std::span<const Vector>(&triangles[t], 3), start, end, &point, &normal))
            continue;
        // The segment is shortened to the hit and the normal stored even when no point is asked
        // for; owner and surface bit are filled in only with outPoint. The first triangle hit in
        // list order wins, with no search for a nearer one.
        end = point;
        record.hitNormal = normal;
        if (outPoint != nullptr) {
            *outPoint = point;
            record.hitGob.Set(owner);
            record.surfaceBit = kTriggerSurfaceBit;
        }
        return 1;
    }
    return 0;
}

namespace {

void DrawPoints(GLenum mode, const std::vector<Vector>& points)
{
    glBegin(mode);
    // Passing the address of x relies on x, y and z lying next to each other as floats.
    for (const Vector& point : points)
        glVertex3fv(&point.x);
    glEnd();
}

} // namespace

void PartTrigger::Render(int /*pass*/)
{
    if (colour[3] == 0.0f)
        return;
    // Read before the switches below, so both can be put back afterwards. Blending is not saved
    // and is left on.
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor4fv(colour);
    // Drawn while blending is off, so the outline is solid whatever the alpha; only the fill below
    // is blended.
    DrawPoints(GL_LINE_LOOP, vertices);
    glEnable(GL_BLEND);
    if (additive != 0)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawPoints(GL_TRIANGLES, triangles);
    if (lighting != 0)
        glEnable(GL_LIGHTING);
    if (texturing != 0)
        glEnable(GL_TEXTURE_2D);
}

void PartTrigger::RenderVolume()
{
    DrawPoints(GL_TRIANGLE_STRIP, volumeSides);
    // The caps are the desktop interface's polygons, drawn as fans.
    DrawPoints(GL_TRIANGLE_FAN, volumeTop);
    DrawPoints(GL_TRIANGLE_FAN, volumeBottom);
}

void DrawTriggers(const std::vector<Part*>& triggers)
{
    // A part with its volume on is skipped entirely, so it shows neither outline nor fill.
    for (Part* part : triggers)
        if (PartTrigger* trigger = part->AsTrigger(); trigger != nullptr && trigger->volumeOn == 0)
            trigger->Render(0);
}

namespace {

// The whole screen, with the matrices set aside.
void DrawScreenQuad()
{
    // With both matrices at identity, the corners at -1 and 1 cover the viewport exactly. They run
    // counter-clockwise, matching the front face set before the call, so back-face culling keeps
    // the quad. The matrix mode is left at modelview.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

} // namespace

void DrawTriggerVolumes(const std::vector<Part*>& triggers, int selector, float pulsePhase)
{
    GLint stencilBits = 8;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // Eight bits give 128, so the buffer is cleared to 127. Starting in the middle leaves room to
    // count both ways, since GL_INCR and GL_DECR stop at the ends of the range.
    const GLint half = 1 << (std::clamp(stencilBits, 1, 8) - 1);
    for (Part* part : triggers) {
        PartTrigger* trigger = part->AsTrigger();
        if (trigger == nullptr || trigger->volumeOn == 0 || trigger->volumePass != selector)
            continue;
        const GLboolean culling = glIsEnabled(GL_CULL_FACE);
        glClearStencil(half - 1);
        // Cleared for each volume, so the counts of one do not leak into the next; where two
        // overlap, the ground is tinted twice.
        glClear(GL_STENCIL_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_STENCIL_TEST);
        glEnable(GL_CULL_FACE);
        glStencilFunc(GL_ALWAYS, 15, 15);
        // The stencil counts the volume's faces behind the ground: one way
        // for each winding, so it stays raised only where the ground lies
        // inside the volume.
        glFrontFace(GL_CW);
        // Counting happens where the depth test fails, so that test must be on and the ground's
        // depth already drawn. For a counter-clockwise polygon this pass draws the far faces:
        // ground inside hides them and goes from 127 to 128.
        glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
        trigger->RenderVolume();
        glFrontFace(GL_CCW);
        // Near faces hidden by the ground take the count back. Ground in front of the whole volume
        // gets one up and one down and ends at 127.
        glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
        trigger->RenderVolume();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Passes where 128 is at most the stored count, which leaves out pixels still at 127.
        glStencilFunc(GL_LEQUAL, half, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // The sine is shifted to run from 0 to 2 and halved, so the alpha swings between 0 and
        // volumeAlpha. At 0.5 it is 0.25 when the sine is 0.
        const float alpha = trigger->pulse != 0
                                ? trigger->volumeAlpha * 0.5f * (std::sin(trigger->pulseRate * pulsePhase) + 1.0f)
                                : trigger->volumeAlpha;
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        // The quad's depth means nothing, so only the stencil may decide which pixels are tinted.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(trigger->volumeColour.x, trigger->volumeColour.y, trigger->volumeColour.z, alpha);
        DrawScreenQuad();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glDepthMask(GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        if (culling == 0)
            glDisable(GL_CULL_FACE);
    }
}
