/*
 * Builds and draws a blade whose edges are smeared along its motion. The part's ring of timed
 * world transforms is cut into steps of equal time; the trailing edge is swept back through the
 * recorded poses, while the body is swept forward along poses extrapolated from the two newest.
 * Each step adds a band of vertices to one continuous quad strip, expressed in the part's current
 * space, and a cap closes each sweep. Drawing rebuilds the strip on each call, and a node without
 * full blade data is drawn as an ordinary mesh.
 */
#include <algorithm>
#include <cmath>

#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/ImmediateMode.h"
#include "render/models/Model.h"
#include "render/device/Material.h"
#include "render/scene/PartTriMesh.h"

namespace {

constexpr float kSubStep = 0.001f;
// With steps of 0.001 this allows at most 12 steps in each sweep. At ten vertices a step plus ten
// for each closing cap, a strip holds at most 2 * (120 + 10) = 260 vertices.
constexpr float kMaxTrailAge = 0.012f;
constexpr float kMinCapFactor = 0.5f;
constexpr int kBodyVertices = 4;
constexpr int kTrailEdge = 88;
constexpr int kTrailCap = 92;

// Shared by all blades: it holds the trailing-edge steps of the latest build that had at least two
// samples. Body steps are not counted, and a rest-pose build leaves it as it was.
std::int32_t g_trailSubSteps = 0;

// A recorded (or interpolated) world transform of the part.
struct Sample {
    Vector position;
    Quaternion orientation;
};

// Emits blade vertices under sample transforms, brought back into the
// part's space, joining the steps of a strip by degenerate quads.
class StripWriter {
public:
    // Keeps references to the node and the strip, so both must outlive the writer. The inverse is
    // taken once because each placed vertex needs it.
    StripWriter(const BladeNode& node, const Vector& partPosition, const Quaternion& partOrientation,
                std::vector<BladeVertex>& strip)
        : m_node(node), m_position(partPosition), m_inverse(partOrientation.Inverse()), m_strip(strip)
    {
    }

    Vector Place(int vertex, const Vector& position, const Quaternion& orientation) const
    {
        // The vertex goes to world space under the sample's pose, then back through the part's
        // present pose. A sample equal to the present pose therefore yields the rest position, and
        // older ones show how far the blade has moved since.
        return RotateVector(m_inverse, RotateVector(orientation, m_node.bladePositions[vertex]) + position - m_position);
    }
    // A direction of the blade under an orientation, in the part's space.
    Vector Turn(const Vector& direction, const Quaternion& orientation) const
    {
        return RotateVector(m_inverse, RotateVector(orientation, direction));
    }
    void Emit(const Vector& position, int texCoordOf, int normalOf)
    {
        // The texture coordinates and normal may come from a different vertex than the position.
        // The normal is the rest one and is not turned with the sample.
        BladeVertex vertex;
        vertex.position = position;
        vertex.texCoord[0] = m_node.bladeTexCoords[texCoordOf][0];
        vertex.texCoord[1] = m_node.bladeTexCoords[texCoordOf][1];
        vertex.normal = m_node.bladeNormals[normalOf];
        m_strip.push_back(vertex);
    }
    void EmitRest(int vertex) { Emit(m_node.bladePositions[vertex], vertex, vertex); }
    // Four pairs (a_i, b_i), the first a and the last b twice.
    void EmitPairs(const Vector (&a)[4], const int (&aTex)[4], const Vector (&b)[4], const int (&bTex)[4],
                   const int (&normals)[4])
    {
        // Writes ten vertices. The even count keeps the pairing of the quad strip intact across
        // calls, and the doubled ends make the quad between two calls collapse to a line.
        for (int i = 0; i < kBodyVertices; ++i) {
            if (i == 0)
                Emit(a[i], aTex[i], normals[i]);
            Emit(a[i], aTex[i], normals[i]);
            Emit(b[i], bTex[i], normals[i]);
            if (i == kBodyVertices - 1)
                Emit(b[i], bTex[i], normals[i]);
        }
    }

private:
    const BladeNode& m_node;
    Vector m_position;
    Quaternion m_inverse;
    std::vector<BladeVertex>& m_strip;
};

// Emits the four vertices from first under the next step and under the
// current one, records how far each moved as its cap, and steps on.
void EmitStep(StripWriter& writer, int first, const int (&texCoords)[4], const Sample& next, Sample& step,
              Vector (&caps)[4])
{
    Vector now[4];
    Vector before[4];
    for (int k = 0; k < kBodyVertices; ++k) {
        now[k] = writer.Place(first + k, next.position, next.orientation);
        before[k] = writer.Place(first + k, step.position, step.orientation);
        caps[k] = now[k] - before[k];
    }
    writer.EmitPairs(now, texCoords, before, texCoords, texCoords);
    // The pose just written becomes the near side of the next step, which keeps the bands joined.
    // It must come after the loop, which still needs the old pose.
    step = next;
}

// A cap shorter than half the blade becomes the axis; any other keeps its
// direction at the blade's length.
Vector ClampCap(const Vector& cap, const Vector& axis, float length)
{
    const float magnitude = cap.Magnitude();
    // A zero cap is returned as it is, which also keeps the division below from meeting zero. For
    // a blade of length 1, a cap of 0.3 gives the axis and one of 0.6 is stretched to length 1.
    if (magnitude == 0.0f)
        return cap;
    if (magnitude < kMinCapFactor * length)
        return axis;
    return cap * (length / magnitude);
}

// Sub-step fractions of a pair of samples: 0.001 / (age difference) apart,
// below 1, while the running total stays within the trail's age.
template <class Step>
bool ForEachSubStep(float newerAge, float olderAge, float& total, Step step)
{
    const float difference = olderAge - newerAge;
    // Equal or reversed ages, and NaN, skip the pair without ending the sweep, so the increment is
    // always positive and the loop advances.
    if (!(difference > 0.0f))
        return true;
    const float increment = kSubStep / difference;
    // An age difference of 0.0025 gives an increment of 0.4 and steps at 0.4 and 0.8. A difference
    // below 0.001 gives none and adds nothing to the total.
    for (float fraction = increment; fraction < 1.0f; fraction += increment) {
        // The small tolerance keeps rounding in the running total from losing the twelfth step.
        // Returning false tells the caller to stop going through older pairs.
        if (total + kSubStep > kMaxTrailAge + 1e-7f)
            return false;
        total += kSubStep;
        step(fraction);
    }
    return true;
}

} // namespace

std::int32_t PartGlowblade::GetTrailSubSteps()
{
    return g_trailSubSteps;
}

int PartGlowblade::SampleIndex(int back) const
{
    // The write index points one past the newest sample, which is 0 back. The second remainder is
    // needed because % keeps the sign: in a ring of 8, index 0 with 0 back gives -1, then 7.
    return ((writeIndex - 1 - back) % kMaxSamples + kMaxSamples) % kMaxSamples;
}

bool PartGlowblade::HasBladeGeometry() const
{
    const BladeNode* blade = AsGlowbladeNode(node);
    // The strip builder reads vertices up to 95 without bounds checks of its own and relies on
    // this test.
    return blade != nullptr && blade->vertexCount >= kBladeVertices && blade->bladePositions != nullptr &&
           blade->bladeTexCoords != nullptr && blade->bladeNormals != nullptr;
}

void PartGlowblade::BuildStrip(std::vector<BladeVertex>& strip) const
{
    strip.clear();
    if (!HasBladeGeometry())
        return;
    const BladeNode& blade = *AsGlowbladeNode(node);
    Vector partPosition;
    Quaternion partOrientation;
    GetWorldTransform(partPosition, partOrientation);
    StripWriter writer(blade, partPosition, partOrientation, strip);
    // Limits the count to the ring's size, so that no slot is read twice as if it were an older
    // sample.
    const int samples = std::clamp(sampleCount, 0, static_cast<std::int32_t>(kMaxSamples));

    // Two samples are needed for a motion. With fewer, the blade is emitted in its rest pose,
    // without any transform.
    if (samples <= 1) {
        for (int i = 0; i < kBodyVertices; ++i) {
            writer.EmitRest(i);
            writer.EmitRest(i + kBodyVertices);
        }
        writer.EmitRest(2 * kBodyVertices - 1);
        for (int i = 0; i < kBodyVertices; ++i) {
            writer.EmitRest(kTrailCap + i);
            writer.EmitRest(kTrailEdge + i);
        }
        return;
    }

    g_trailSubSteps = 0;
    const Vector axis = blade.bladePositions[kBodyVertices] - blade.bladePositions[0];
    const float length = axis.Magnitude();
    const auto sample = [this](int back) {
        const int index = SampleIndex(back);
        return Sample{samplePositions[index], sampleOrientations[index]};
    };
    const auto age = [this](int back) { return sampleAges[SampleIndex(back)]; };
    const int edgeTex[4] = {kTrailEdge, kTrailEdge + 1, kTrailEdge + 2, kTrailEdge + 3};
    const int capTex[4] = {kTrailCap, kTrailCap + 1, kTrailCap + 2, kTrailCap + 3};
    const int bodyTex[4] = {0, 1, 2, 3};
    const int tipTex[4] = {4, 5, 6, 7};

    // The trailing edge, swept back through the history.
    Vector caps[4] = {axis, axis, axis, axis};
    // Not reset between pairs: the first step of an older pair starts from the last fraction of
    // the newer one, so the sweep has no gap at the recorded sample.
    Sample step = sample(0);
    float total = 0.0f;
    for (int back = 0; back + 1 < samples; ++back) {
        const Sample newer = sample(back);
        const Sample older = sample(back + 1);
        const bool more = ForEachSubStep(age(back), age(back + 1), total, [&](float fraction) {
            const Sample next{newer.position + (older.position - newer.position) * fraction,
                              newer.orientation.Slerp(older.orientation, fraction)};
            EmitStep(writer, kTrailEdge, edgeTex, next, step, caps);
            ++g_trailSubSteps;
        });
        if (!more)
            break;
    }
    Vector capped[4];
    Vector edge[4];
    for (int i = 0; i < kBodyVertices; ++i) {
        // If no step was taken, this is the newest pose and the caps still hold the axis, so the
        // closing band spans one blade length.
        edge[i] = writer.Place(kTrailEdge + i, step.position, step.orientation);
        capped[i] = edge[i] + ClampCap(caps[i], axis, length);
    }
    writer.EmitPairs(capped, capTex, edge, edgeTex, edgeTex);

    // The body sweeps on along the latest turn, its steps timed by the ages.
    Sample newest = sample(0);
    Sample previous = sample(1);
    Sample bodyStep = newest;
    Vector bodyCaps[4] = {-axis, -axis, -axis, -axis};
    const Vector sweep = blade.bladePositions[kBodyVertices - 1] - blade.bladePositions[0];
    total = 0.0f;
    for (int back = 0; back + 1 < samples; ++back) {
        const Quaternion turn =
            RotationBetweenVectors(writer.Turn(sweep, previous.orientation), writer.Turn(sweep, newest.orientation));
        // Carries on the last movement at the same rate: positions 1 then 3 give 5, and after the
        // shift below 3 and 5 give 7. The recorded samples supply only the timing from here on.
        const Sample target{newest.position * 2.0f - previous.position, newest.orientation * turn};
        const bool more = ForEachSubStep(age(back), age(back + 1), total, [&](float fraction) {
            const Sample next{newest.position + (target.position - newest.position) * fraction,
                              newest.orientation.Slerp(target.orientation, fraction)};
            EmitStep(writer, 0, bodyTex, next, bodyStep, bodyCaps);
        });
        previous = newest;
        newest = target;
        if (!more)
            break;
    }
    Vector body[4];
    Vector displaced[4];
    for (int i = 0; i < kBodyVertices; ++i) {
        body[i] = writer.Place(i, bodyStep.position, bodyStep.orientation);
        displaced[i] = body[i] + ClampCap(bodyCaps[i], -axis, length);
    }
    writer.EmitPairs(body, bodyTex, displaced, tipTex, bodyTex);
}

void PartGlowblade::Render(int pass)
{
    // Falls back before any GL state is touched; the pass matters only to this mesh path.
    if (!HasBladeGeometry()) {
        PartTriMesh::Render(pass);
        return;
    }
    std::vector<BladeVertex> strip;
    BuildStrip(strip);
    // The swept quads can face either way depending on the direction of motion, so both sides have
    // to be drawn.
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (material != nullptr)
        material->BindBaseTexture();
    glBegin(GL_QUAD_STRIP);
    for (const BladeVertex& vertex : strip) {
        glTexCoord2f(vertex.texCoord[0], vertex.texCoord[1]);
        glNormal3f(vertex.normal.x, vertex.normal.y, vertex.normal.z);
        glVertex3f(vertex.position.x, vertex.position.y, vertex.position.z);
    }
    glEnd();
    // Sets fixed values for whatever is drawn next; the state found on entry is not saved.
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glStencilMask(255);
}
