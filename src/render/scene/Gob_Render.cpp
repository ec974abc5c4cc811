// A gob's draw: its transform, then its part tree with each part's own
// transform and draw, the light colour of a light part kept for the parts
// below it, and a gob the scene fades drawn into nearer, darker fog.
#include <cmath>
#include <vector>

#include "exobase/Matrix44.h"
#include "render/device/Material.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/ImmediateMode.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/scene/Gob.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/FrameLists.h"
#include "render/scene/StaticObjectRecord.h"
#include "render/scene/VertexPrimitive.h"
#include "render/models/Model.h"

namespace {

// Render places a gob and draws its part tree with pass 0; a gob with m_deferredDraw set also
// joins the list DeferredGobs returns, and RenderDeferred draws it with pass 1. Both reach
// RenderPartTree through RenderGobParts, which sets the fade's fog and puts the scene's back. The
// recursion shares two globals: this light colour, which PartLight::SetCurrentColour writes, and
// the depth budget.
Vector g_currentLightColour{1.0f, 1.0f, 1.0f};
// How many more levels the part-tree draw goes down.
std::int32_t g_depthBudget = 999999;
// A tree deeper than the parts' own limit is cut there.
constexpr std::int32_t kMaxPartDepth = 1000;

void RenderPartTree(Gob* gob, Part* part, int pass, int depth)
{
    // A part without geometry ends its whole branch: its children are not visited either.
    if (part == nullptr || part->hasGeometry == 0)
        return;
    // Put back after the children, so a colour set within this branch does not reach the part's
    // siblings.
    const Vector savedColour = g_currentLightColour;
    glPushMatrix();
    ApplyPartTransform(part->position, part->orientation, 0);
    // Scaling after the placement leaves the part's own offset unscaled but scales its geometry
    // and its children's offsets.
    glScalef(part->scale, part->scale, part->scale);
    const PartTriMesh* mesh = part->AsTriMesh();
    const MeshNode* node = mesh != nullptr ? mesh->GetMeshNode() : nullptr;
    // A mesh whose node has render 0 is not drawn itself, yet its children below still are.
    if (node == nullptr || node->render != 0 || mesh == nullptr) {
        part->SetMaterialConstants();
        part->Render(pass);
    }
    // The root is depth 0, and a part at depth 1000 is drawn without its children. The budget
    // drops by one per open level and is given back on the way out, so siblings start with the
    // same amount.
    if (g_depthBudget > 0 && depth < kMaxPartDepth) {
        --g_depthBudget;
        for (Part* child : part->children)
            RenderPartTree(gob, child, pass, depth + 1);
        ++g_depthBudget;
    }
    glPopMatrix();
    g_currentLightColour = savedColour;
}

void RenderGobParts(Gob* gob, Part* root, int pass)
{
    const StaticObjectRecord* record = gob->GetSceneRecord();
    const float fade = record != nullptr ? record->fade : 1.0f;
    Scene* scene = gob->GetScene();
    if (fade >= 1.0f || scene == nullptr) {
        RenderPartTree(gob, root, pass, 0);
        return;
    }
    float start = 0.0f;
    float end = 0.0f;
    scene->GetFogRange(start, end);
    const Vector& colour = scene->GetFogColor();
    // With fade 0.5 the colour drops to a quarter, and a range of 10 to 40 becomes 5 to 20.1.
    const float darkening = fade * fade;
    const GLfloat faded[4] = {colour.x * darkening, colour.y * darkening, colour.z * darkening, 1.0f};
    glEnable(GL_FOG);
    glFogfv(GL_FOG_COLOR, faded);
    glFogf(GL_FOG_DENSITY, scene->GetFogDensity() * 2.0f);
    glFogf(GL_FOG_START, fade * start);
    // The extra 0.1 keeps a gap at fade 0, where start and end would otherwise meet and linear fog
    // divides by their difference.
    glFogf(GL_FOG_END, fade * end + 0.1f);
    RenderPartTree(gob, root, pass, 0);
    // Fog was enabled above whatever the scene's setting, so it goes off again only when the scene
    // has none; the values are restored either way.
    if (scene->GetFogEnabled() == 0)
        glDisable(GL_FOG);
    const GLfloat restored[4] = {colour.x, colour.y, colour.z, 1.0f};
    glFogf(GL_FOG_DENSITY, scene->GetFogDensity());
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
    glFogfv(GL_FOG_COLOR, restored);
}

} // namespace

Vector& CurrentLightColour()
{
    return g_currentLightColour;
}

std::vector<Gob*>& DeferredGobs()
{
    return FrameLitGobs();
}

void ApplyPartTransform(const Vector& position, const Quaternion& orientation, int /*force*/)
{
    // The transform mode is always 1: every placement multiplies the matrix.
    ++GetRenderStatistics().transformsApplied;
    const Matrix44 placement = Matrix44::FromPositionRotation(position, orientation);
    // Multiplies onto the current matrix, so placements nest; the callers push before and pop
    // after.
    glMultMatrixf(placement.m.data());
}

void DrawBoundingBoxLines(const Vector& a, const Vector& b, const Vector& colour)
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(colour.x, colour.y, colour.z);
    for (const float z : {a.z, b.z}) {
        glBegin(GL_LINE_LOOP);
        glVertex3f(a.x, a.y, z);
        glVertex3f(a.x, b.y, z);
        glVertex3f(b.x, b.y, z);
        glVertex3f(b.x, a.y, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (const auto& corner : {std::pair{a.x, a.y}, std::pair{a.x, b.y}, std::pair{b.x, b.y}, std::pair{b.x, a.y}}) {
        glVertex3f(corner.first, corner.second, a.z);
        glVertex3f(corner.first, corner.second, b.z);
    }
    glEnd();
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

void PartLight::SetCurrentColour()
{
    glColor4f(color.x, color.y, color.z, 1.0f);
    g_currentLightColour = color;
}

void PartAnimMesh::Render(int /*pass*/)
{
    BeginLocalTransform();
    if (vertexPrimitive != nullptr)
        vertexPrimitive->BindArrays();
    DrawMeshPrimitive();
    EndLocalTransform();
}

void Gob::Render(int flag)
{
    // With nothing to draw, the previous transform still follows the gob, and no event is
    // reported.
    if (m_root == nullptr || m_hasMeshes == 0) {
        m_previousPosition = m_position;
        m_previousOrientation = m_orientation;
        return;
    }
    ReportEvent("GetPersonalRadius", &m_personalRadius);
    ReportEvent("GetCreatureRadius", &m_secondRadius);
    ReportEvent("GetPath", &m_pathInfo);
    ++GetRenderStatistics().gobsRendered;
    m_bonesDirty = 1;
    glPushMatrix();
    ApplyPartTransform(m_position, m_orientation, 1);
    if (m_scale != 1.0f)
        glScalef(m_scale, m_scale, m_scale);
    if (m_oneMaterial != 0 && m_sharedMaterial != nullptr) {
        m_sharedMaterial->BindBaseTexture();
        m_sharedMaterial->ApplyPassBlend(0);
    }
    RenderGobParts(this, m_root, 0);
    // A deferred gob keeps its old previous transform until RenderDeferred has drawn pass 1, so
    // both passes see the same one.
    if (m_deferredDraw != 0) {
        DeferredGobs().push_back(this);
    } else {
        m_previousPosition = m_position;
        m_previousOrientation = m_orientation;
    }
    // Drawn before the pop, so the bounds are in the gob's own space and turn and scale with it.
    if (m_showBounds != 0)
        DrawBoundingBoxLines(m_boundsMin, m_boundsMax, m_boundsColor);
    glPopMatrix();
    // Reported after the pop, with the caller's matrix current again.
    if (flag != 0)
        ReportEvent("propagaterender");
}

void Gob::RenderDeferred()
{
    glPushMatrix();
    ApplyPartTransform(m_position, m_orientation, 1);
    if (m_scale != 1.0f)
        glScalef(m_scale, m_scale, m_scale);
    if (m_root != nullptr)
        RenderGobParts(this, m_root, 1);
    m_previousPosition = m_position;
    m_previousOrientation = m_orientation;
    glPopMatrix();
}
