/*
 * Draws a GUI image as one textured quad, either at once through immediate-mode GL or by adding it
 * to the GUI batch. The pixel variants divide by the GUI clip size and pass the resulting
 * fractions on to the variants that do the work. Both paths build the quad with MakeGUIQuad and
 * use the image's own material, whose base texture also supplies the image's size.
 */
#include "render/gui/CVorGUIImage.h"

#include <algorithm>
#include <cmath>

#include "render/device/Material.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/GUIDraw.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"

namespace {

constexpr Vector kUntinted{kNoColour, kNoColour, kNoColour};

// One component that differs from kNoColour is enough to make the whole colour a tint.
bool IsTinted(const Vector& colour)
{
    return !(colour.x == kNoColour && colour.y == kNoColour && colour.z == kNoColour);
}

// The quarter turns of an angle of 0, 90, 180 or 270 degrees; -1 for any
// other, which turns the quad about its centre instead.
int ExactQuarterTurns(float degrees)
{
    // The comparison is exact, so 90 gives 1 turn, while 90.5 or 360 gives -1.
    for (int turns = 0; turns < 4; ++turns) {
        if (degrees == 90.0f * turns) {
            return turns;
        }
    }
    return -1;
}

// Turns the model-view matrix about the quad's centre, stretching so that
// the turned quad keeps its shape in a rectangle that is not square.
void TurnAboutCentre(float degrees, float centreX, float centreY)
{
    const float width = static_cast<float>(std::max(GetGUIClipWidth(), 1));
    const float height = static_cast<float>(std::max(GetGUIClipHeight(), 1));
    // The stretch grows with the whole degrees up to a quarter turn. At 45 degrees in a 200 by 100
    // area share is 0.5, so x scales by 0.5 + 0.5 * 2 = 1.5 and y by 0.5 + 0.5 * 0.5 = 0.75.
    const float wholeDegrees = std::isfinite(degrees) ? std::fmod(std::trunc(degrees), 180.0f) : 0.0f;
    const float share = std::min(wholeDegrees / 90.0f, 1.0f);
    // Replaces the current matrix, so the caller must have pushed it. GL applies the last call to
    // the vertices first: centre to origin, stretch, turn, then back.
    glLoadIdentity();
    glTranslatef(centreX, centreY, 0);
    glRotatef(degrees, 0, 0, 1);
    glScalef(1 - share + share * width / height, 1 - share + share * height / width, 1);
    glTranslatef(-centreX, -centreY, 0);
}

} // namespace

std::unique_ptr<CVorGUIImage> CVorGUIImage::New(const char* textureName)
{
    return std::make_unique<CVorGUIImageInternal>(textureName);
}

CVorGUIImageInternal::CVorGUIImageInternal(const char* textureName) : m_material(std::make_unique<Material>())
{
    if (textureName != nullptr) {
        SetTexture(textureName);
    }
}

CVorGUIImageInternal::~CVorGUIImageInternal()
{
    // The batch was handed this material's raw pointer, so it is released here, before the member
    // itself is destroyed.
    ReleaseGUIBatchTexture(m_material->GetBaseTextureId(), m_material.get());
}

void CVorGUIImageInternal::SetTexture(const char* name)
{
    m_material->SetTextures(name, nullptr, nullptr, nullptr);
}

int CVorGUIImageInternal::GetWidth() const
{
    const CVorTexture* const texture = m_material->GetTexture(Material::kBaseTexture);
    return texture != nullptr ? texture->Resolve()->GetWidth() : 0;
}

int CVorGUIImageInternal::GetHeight() const
{
    const CVorTexture* const texture = m_material->GetTexture(Material::kBaseTexture);
    return texture != nullptr ? texture->Resolve()->GetHeight() : 0;
}

void CVorGUIImageInternal::DrawFullSizeWithAlpha(float alpha)
{
    // Without a texture the width is 0 and Draw returns before touching GL.
    DrawPixels(0, 0, GetWidth(), GetHeight(), 0, kUntinted, 0.0f, alpha);
}

void CVorGUIImageInternal::DrawPixels(int x, int y, int width, int height, int flags, const Vector& colour,
                                      float rotation, float alpha)
{
    // The floor of 1 prevents a division by zero. A width of 64 in a clip area 320 wide becomes
    // 0.2.
    const float clipWidth = static_cast<float>(std::max(GetGUIClipWidth(), 1));
    const float clipHeight = static_cast<float>(std::max(GetGUIClipHeight(), 1));
    Draw(flags, colour, x / clipWidth, y / clipHeight, width / clipWidth, height / clipHeight, rotation, alpha);
}

void CVorGUIImageInternal::Draw(int flags, const Vector& colour, float x, float y, float width, float height,
                                float rotation, float alpha)
{
    const float faded = GetGUIAlphaProduct() * alpha;
    // Written as negated comparisons so that NaN is rejected too.
    if (!(width > 0.0f) || !(faded > 0.0f)) {
        return;
    }
    ServiceTextureCache();
    m_material->BindBaseTexture();
    // Brings a small negative angle into the range of the exact turns: -90 becomes 270, three
    // quarter turns.
    if (rotation < 0.0f) {
        rotation += 360.0f;
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    int turns = ExactQuarterTurns(rotation);
    if (turns < 0) {
        // The matrix does the turning here, so the quad itself is built upright. The centre's y is
        // flipped because y counts down from the top while GL counts up.
        turns = 0;
        TurnAboutCentre(rotation, x + width / 2, 1 - (y + height / 2));
    }
    const GUIQuad quad = MakeGUIQuad(flags, x, y, width, height, turns);
    // With lighting on, fixed-function GL would not take the vertex colour from glColor4ubv
    // directly. Lighting is on after the draw, whatever it was before.
    glDisable(GL_LIGHTING);
    m_material->ApplyBlend();
    // An untinted image gets 255 in each colour channel instead of a converted kNoColour; the
    // alpha byte carries the fade either way.
    const std::uint8_t bytes[4] = {IsTinted(colour) ? GUIColourByte(colour.x) : std::uint8_t{255},
                                   IsTinted(colour) ? GUIColourByte(colour.y) : std::uint8_t{255},
                                   IsTinted(colour) ? GUIColourByte(colour.z) : std::uint8_t{255},
                                   GUIColourByte(faded)};
    glColor4ubv(bytes);
    glBegin(GL_QUADS);
    for (int v = 0; v < 4; ++v) {
        glTexCoord2f(quad.texCoord[v][0], quad.texCoord[v][1]);
        glVertex3f(quad.position[v][0], quad.position[v][1], 0);
    }
    glEnd();
    glPopMatrix();
    glEnable(GL_LIGHTING);
}

void CVorGUIImageInternal::DrawPixelsBatched(int x, int y, int width, int height, int flags,
                                             const Vector& colour, float rotation, float alpha)
{
    const float clipWidth = static_cast<float>(std::max(GetGUIClipWidth(), 1));
    const float clipHeight = static_cast<float>(std::max(GetGUIClipHeight(), 1));
    DrawBatched(flags, colour, x / clipWidth, y / clipHeight, width / clipWidth, height / clipHeight, rotation,
                alpha);
}

// Makes no GL calls of its own. The angle is reduced to quarter turns, as a batched quad has no
// matrix of its own, and alpha is passed on without the GUI alpha product that Draw applies.
void CVorGUIImageInternal::DrawBatched(int flags, const Vector& colour, float x, float y, float width,
                                       float height, float rotation, float alpha)
{
    AddGUIBatchQuad(m_material->GetBaseTextureId(), m_material.get(),
                    MakeGUIQuad(flags, x, y, width, height, GUIBatchQuarterTurns(rotation)), colour, alpha);
}
