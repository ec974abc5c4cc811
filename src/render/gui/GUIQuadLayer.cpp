/*
 * Renders a list of quads into an off-screen texture and later shows that texture as one quad
 * across the viewport. Build checks the material, sends the GUI's pending batch to the frame,
 * draws the quads once for colour and once for alpha, and records in m_source what it drew from.
 * IsCurrent gathers the same facts afresh and compares them, so a caller can ask it whether Draw
 * is enough or Build is needed. While it builds, the framebuffer and its related state are
 * redirected, and they are put back before Build returns.
 */
#include "render/gui/GUIQuadLayer.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/GLES2Functions.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"

namespace {

// Quads a draw call takes: their vertices stay within the quad indices the
// emulation keeps made.
constexpr std::size_t kQuadsPerCall = 100;

const OpenGLES::GLES2Functions& GL()
{
    return OpenGLES::GLES2();
}

GLint Integer(GLenum name)
{
    // GL leaves the variable alone when it rejects a query, so the result is then 0; a size limit
    // of 0 makes MakeTarget refuse.
    GLint value = 0;
    GL().GetIntegerv(name, &value);
    return value;
}

// Factors that read nothing of the frame.
bool IsSourceOnly(GLenum factor)
{
    // GL_DST_COLOR, for one, would read the layer's own black during the build instead of the
    // frame the layer is shown over later.
    return factor == GL_ZERO || factor == GL_ONE || factor == GL_SRC_ALPHA || factor == GL_ONE_MINUS_SRC_ALPHA ||
           factor == GL_SRC_COLOR;
}

// Factors the same in every channel: the alpha channel can carry them.
bool IsUniform(GLenum factor)
{
    // GL_SRC_COLOR is left out because it scales red, green and blue separately, while the layer
    // has a single alpha to keep for all three.
    return factor == GL_ZERO || factor == GL_ONE || factor == GL_SRC_ALPHA || factor == GL_ONE_MINUS_SRC_ALPHA;
}

// The GL state a build changes behind the GUI's back, put back after it.
class SavedTargetState {
public:
    SavedTargetState()
    {
        GL().GetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer);
        GL().GetIntegerv(GL_VIEWPORT, m_viewport.data());
        GL().GetFloatv(GL_COLOR_CLEAR_VALUE, m_clear.data());
        GL().GetBooleanv(GL_COLOR_WRITEMASK, m_mask.data());
        m_scissor = GL().IsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        m_blendSource = Integer(GL_BLEND_SRC_RGB);
        m_blendDestination = Integer(GL_BLEND_DST_RGB);
    }
    ~SavedTargetState()
    {
        glBlendFunc(static_cast<GLenum>(m_blendSource), static_cast<GLenum>(m_blendDestination));
        // Build turns the scissor test off only when it was on, so only then does it need enabling
        // again.
        if (m_scissor)
            GL().Enable(GL_SCISSOR_TEST);
        GL().ColorMask(m_mask[0], m_mask[1], m_mask[2], m_mask[3]);
        GL().ClearColor(m_clear[0], m_clear[1], m_clear[2], m_clear[3]);
        GL().Viewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        GL().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_framebuffer));
    }
    SavedTargetState(const SavedTargetState&) = delete;
    SavedTargetState& operator=(const SavedTargetState&) = delete;

    bool Scissor() const { return m_scissor; }

private:
    GLint m_framebuffer = 0;
    std::array<GLint, 4> m_viewport{};
    std::array<GLfloat, 4> m_clear{};
    std::array<GLboolean, 4> m_mask{};
    bool m_scissor = false;
    GLint m_blendSource = GL_SRC_ALPHA;
    GLint m_blendDestination = GL_ONE_MINUS_SRC_ALPHA;
};

// Null when the material has no base texture; CanHold then finds no controller and SourceOf counts
// the texture as not loaded.
const CVorTextureBasic* BaseTextureData(const Material& material)
{
    const CVorTexture* const base = material.GetTexture(Material::kBaseTexture);
    return base != nullptr ? base->Resolve()->GetData() : nullptr;
}

void AppendVertices(const GUIQuad& quad, std::vector<GLRender::TexturedVertex>& vertices)
{
    for (int v = 0; v < 4; ++v)
        vertices.push_back(
            {{quad.position[v][0], quad.position[v][1], 0.0f}, {quad.texCoord[v][0], quad.texCoord[v][1]}});
}

void DrawTexturedQuads(const std::vector<GLRender::TexturedVertex>& vertices)
{
    constexpr std::size_t kVerticesPerCall = 4 * kQuadsPerCall;
    // Steps by 400 vertices, a multiple of four, so no quad is split between calls: 250 quads are
    // 1000 vertices, sent as 400, 400 and 200.
    for (std::size_t first = 0; first < vertices.size(); first += kVerticesPerCall) {
        const std::size_t count = std::min(kVerticesPerCall, vertices.size() - first);
        GLRender::DrawTexturedQuads(vertices.data() + first, static_cast<std::int32_t>(count));
    }
}

} // namespace

GUIQuadLayer::~GUIQuadLayer()
{
    Release();
}

bool GUIQuadLayer::CanHold(const Material& material)
{
    const CVorTextureBasic* const data = BaseTextureData(material);
    return material.GetPassCount() > 0 && IsSourceOnly(MaterialBlendFactor(material.GetSourceBlend(0))) &&
           IsUniform(MaterialBlendFactor(material.GetDestinationBlend(0))) &&
           material.GetTexture(Material::kAlternateBaseTexture) == nullptr &&
           (data == nullptr || data->controller == nullptr);
}

GUIQuadLayer::Source GUIQuadLayer::SourceOf(const Material& material, float alpha)
{
    Source source;
    // Without a context no GL query is made and the size stays 0 by 0, which Build turns down.
    source.context = SDL_GL_GetCurrentContext();
    if (source.context != nullptr) {
        std::array<GLint, 4> viewport{};
        GL().GetIntegerv(GL_VIEWPORT, viewport.data());
        source.width = viewport[2];
        source.height = viewport[3];
    }
    const CVorTextureBasic* const data = BaseTextureData(material);
    source.texture = material.GetBaseTextureId();
    // Recorded so that a layer built before its texture had loaded stops matching once it has.
    source.textureLoaded = data != nullptr && data->loaded;
    // Compared for exact equality, so a fade makes the layer stale at each new value. A product of
    // 0.5 and an alpha of 0.8 are kept as 0.4.
    source.alpha = GetGUIAlphaProduct() * alpha;
    return source;
}

bool GUIQuadLayer::IsCurrent(const Material& material, float alpha) const
{
    return m_held && SourceOf(material, alpha) == m_source;
}

bool GUIQuadLayer::MakeTarget(const Source& source)
{
    if (m_framebuffer != 0 && source.context == m_source.context && source.width == m_source.width &&
        source.height == m_source.height)
        return true;
    Release();
    const GLint largest = std::min(Integer(GL_MAX_TEXTURE_SIZE), Integer(GL_MAX_RENDERBUFFER_SIZE));
    if (source.width > largest || source.height > largest)
        return false;
    // Release has just cleared m_source. The context is recorded again before anything is made,
    // because Release deletes objects only in the recorded context, and it is needed below if the
    // framebuffer proves incomplete.
    m_source.context = source.context;
    const GLint outerFramebuffer = Integer(GL_FRAMEBUFFER_BINDING);
    glGenTextures(1, &m_texture);
    BindGLTexture(m_texture, false);
    // This only reserves storage: the texels are undefined until Build clears them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, source.width, source.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Texels meet pixels one to one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The size follows the viewport and need not be a power of two; core OpenGL ES 2.0 samples
    // such textures properly only when they are clamped and not mipmapped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GL().GenFramebuffers(1, &m_framebuffer);
    GL().BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    const bool complete = GL().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GL().BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outerFramebuffer));
    if (!complete)
        Release();
    return complete;
}

// Two white quads at alpha 0.5, blended with source alpha and one minus source alpha, take the
// colour from 0 to 0.5 to 0.75 and the alpha from 1 to 0.5 to 0.25. Over a frame value F, Draw
// then gives 0.75 + 0.25F, the same as 0.5 + 0.5(0.5 + 0.5F) from drawing them directly. The
// colour mask and blend function are left changed; SavedTargetState in Build restores them.
void GUIQuadLayer::DrawQuads(const Material& material, const std::vector<GUIQuad>& quads, float alpha)
{
    std::vector<GLRender::TexturedVertex> vertices;
    vertices.reserve(quads.size() * 4);
    for (const GUIQuad& quad : quads)
        AppendVertices(quad, vertices);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    // The colour the quads leave over black, with the material's blending.
    GL().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    DrawTexturedQuads(vertices);
    // What each quad lets through of what lay below: the product of the
    // destination factors, from an alpha of one.
    GL().ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glBlendFunc(GL_ZERO, MaterialBlendFactor(material.GetDestinationBlend(0)));
    DrawTexturedQuads(vertices);
}

bool GUIQuadLayer::Build(Material& material, const std::vector<GUIQuad>& quads, float alpha)
{
    // Cleared first, so that each early return leaves a layer that Draw skips and IsCurrent
    // rejects.
    m_held = false;
    if (GetGUIClipDepth() < 0 || !CanHold(material))
        return false;
    // What the GUI has batched so far belongs to the frame, not the layer;
    // a texture loaded now is the one the layer shows.
    FlushGUIQuadBatch(GetGUIBatchAlpha());
    ServiceTextureCache();
    const Source source = SourceOf(material, alpha);
    if (source.context == nullptr || source.width <= 0 || source.height <= 0)
        return false;
    if (!quads.empty()) {
        if (!MakeTarget(source))
            return false;
        // Made after MakeTarget, which restores the framebuffer itself, and destroyed at the end
        // of this block.
        const SavedTargetState saved;
        GL().BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        GL().Viewport(0, 0, source.width, source.height);
        // A clear obeys both the scissor box and the colour mask, and either could leave old
        // texels in the layer.
        if (saved.Scissor())
            GL().Disable(GL_SCISSOR_TEST);
        GL().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Black adds nothing and an alpha of one lets everything through, so pixels no quad
        // touches leave the frame as it was.
        GL().ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        GL().Clear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        material.BindBaseTexture();
        material.ApplyBlend();
        DrawQuads(material, quads, source.alpha);
        glEnable(GL_LIGHTING);
    }
    // An empty list counts as a build too: the layer is held and can be current, but Draw has
    // nothing to show.
    m_source = source;
    m_held = true;
    m_empty = quads.empty();
    ++m_builds;
    return true;
}

void GUIQuadLayer::Draw()
{
    if (!m_held || m_empty)
        return;
    // Quads batched earlier must reach the frame first, or they would end up on top of the layer.
    FlushGUIQuadBatch(GetGUIBatchAlpha());
    std::vector<GLRender::TexturedVertex> vertices;
    AppendVertices(MakeGUIQuad(0, 0.0f, 0.0f, 1.0f, 1.0f, 0), vertices);
    const GLint source = Integer(GL_BLEND_SRC_RGB);
    const GLint destination = Integer(GL_BLEND_DST_RGB);
    // The alpha is what shows through, not coverage: no alpha test may
    // drop the layer where nothing does.
    const bool alphaTest = glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    BindGLTexture(m_texture, false);
    // The layer's colour added to what shows through of the frame.
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawTexturedQuads(vertices);
    glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
    glEnable(GL_LIGHTING);
    if (alphaTest)
        glEnable(GL_ALPHA_TEST);
}

void GUIQuadLayer::Release()
{
    // GL names have meaning only in their own context. Under another one the same numbers could
    // belong to other objects, so they are forgotten without being deleted.
    if (m_source.context != nullptr && m_source.context == SDL_GL_GetCurrentContext()) {
        if (m_framebuffer != 0)
            GL().DeleteFramebuffers(1, &m_framebuffer);
        if (m_texture != 0)
            glDeleteTextures(1, &m_texture);
    }
    m_framebuffer = 0;
    m_texture = 0;
    m_source = Source{};
    m_held = false;
    m_empty = true;
}
