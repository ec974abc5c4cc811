/*
 * Draws and measures marked-up text with glyph rectangles taken from a texture. All fonts share
 * one registry, text colour, pen and vertex request, so a run that switches font goes on at the
 * same pen position. Drawing walks the string, collects glyphs in a batch and recurses into
 * another font at a font tag; the batch must be flushed before the bound texture changes.
 * Measuring follows the same tags, but through a layout that every nested run fills in. This
 * shared state has no locking, so calls belong on one thread.
 */
#include "render/device/BitmapFont.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/device/GLRender.h"
#include "render/textures/FontMetrics.h"
#include "render/textures/Texture.h"

namespace {

constexpr int kTrianglesKind = 3;
constexpr std::uint32_t kFirstVertexCapacity = 100;
// Each glyph is two separate triangles that share no vertices.
constexpr std::uint32_t kVerticesPerCharacter = 6;
// Without a limit the measurement breaks only at line feeds.
constexpr float kNoLimit = 1000000.0f;
// Lets a line whose width equals the limit still fit despite float rounding.
constexpr float kLimitSlack = 0.000010000001f;
constexpr unsigned char kFirstMaskedGlyph = 32;
constexpr unsigned char kLastMaskedGlyph = 127;

// Shared by all fonts. A registry position is the font's index; colour is what glyphs are drawn
// with now, and defaultColour is what markup returns it to.
struct FontState {
    std::vector<BitmapFont*> registry;
    float defaultColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float pen = 0.0f;
    GLRender::RequestHandle vertices = GLRender::kNoRequest;
    // The pool the request belongs to: a new device starts a new one.
    const GLRender::RequestPoolManager* pool = nullptr;
};

FontState& State()
{
    static FontState state;
    return state;
}

void ResetColour()
{
    std::copy(std::begin(State().defaultColour), std::end(State().defaultColour), State().colour);
}

// The inline markup a less-than sign may start. A tag cut short by the end
// of the text, or a font switch naming no registered font, is text.
struct Tag {
    enum Kind { kNone, kFont, kColour, kColourEnd, kFontEnd } kind = kNone;
    std::int32_t length = 1;
    std::int32_t font = 0;
    unsigned char rgb[3] = {0, 0, 0};
};

// Recognises a tag at a less-than sign. The lengths include the closing character, which is not
// compared: a font switch or an end tag takes 4 characters, a colour tag 6, namely two for its
// start, three raw colour bytes and the close. With a single digit, only fonts 0 to 9 can be
// named. Anything else comes back as kNone.
Tag ReadTag(std::string_view text, std::size_t at)
{
    Tag tag;
    const std::size_t left = text.size() - at;
    const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
    if (left >= 4 && byte(1) == 'f' && byte(2) >= '0' && byte(2) <= '9' &&
        byte(2) - '0' < static_cast<int>(State().registry.size()))
        return {Tag::kFont, 4, byte(2) - '0', {}};
    if (left >= 6 && byte(1) == 'c')
        return {Tag::kColour, 6, 0, {byte(2), byte(3), byte(4)}};
    if (left >= 4 && byte(1) == '/' && byte(2) == 'c')
        return {Tag::kColourEnd, 4, 0, {}};
    if (left >= 4 && byte(1) == '/' && byte(2) == 'f')
        return {Tag::kFontEnd, 4, 0, {}};
    return tag;
}

// Does nothing for a colour end, because Draw has already gone back to the default colour before
// it reads the tag.
void ApplyColourTag(const Tag& tag)
{
    if (tag.kind != Tag::kColour)
        return;
    for (int channel = 0; channel < 3; ++channel)
        State().colour[channel] = tag.rgb[channel] / 255.0f;
    State().colour[3] = 1.0f;
}

// The glyph a code draws: never past the last entry of either list; -1 when
// a list is empty.
std::int32_t GlyphIndex(const FontMetrics& metrics, unsigned char code)
{
    const std::size_t entries = std::min(metrics.upperLeft.size(), metrics.lowerRight.size());
    if (entries == 0)
        return -1;
    // With 128 entries, code 200 is clamped to entry 127.
    return static_cast<std::int32_t>(std::min<std::size_t>(code, entries - 1));
}

// Collects glyph triangles in the shared vertex request and draws them.
class GlyphBatch {
public:
    // Sizes the shared request for the worst case of one glyph per character: 10 characters need
    // 60 vertices and get the minimum of 100, while 50 need 300. The request is only ever asked to
    // grow. When no request can be had, m_capacity stays 0 and the later calls do nothing.
    explicit GlyphBatch(std::size_t characters)
    {
        FontState& state = State();
        GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
        const std::uint64_t wanted = std::max<std::uint64_t>(
            static_cast<std::uint64_t>(characters) * kVerticesPerCharacter, kFirstVertexCapacity);
        const std::uint64_t bytes = wanted * sizeof(GLRender::ColouredTexturedVertex);
        // The pool takes 32-bit sizes, so a larger need is refused here before the cast could cut
        // it short.
        if (!pool || bytes > UINT32_MAX)
            return;
        // A handle means something only to the pool that gave it, so a changed pool forces a new
        // request.
        if (state.vertices == GLRender::kNoRequest || state.pool != pool) {
            state.vertices = pool->Alloc(false, static_cast<std::uint32_t>(bytes), 1);
            state.pool = pool;
        }
        else if (pool->GetSize(state.vertices) < bytes)
            pool->Resize(state.vertices, static_cast<std::uint32_t>(bytes));
        if (state.vertices == GLRender::kNoRequest)
            return;
        m_capacity = static_cast<std::int32_t>(wanted);
        Lock();
    }
    ~GlyphBatch() { Flush(); }
    GlyphBatch(const GlyphBatch&) = delete;
    GlyphBatch& operator=(const GlyphBatch&) = delete;

    void Lock()
    {
        // Also makes a repeated call harmless, since the request stays locked until Flush.
        if (m_capacity == 0 || m_vertices)
            return;
        m_vertices = static_cast<GLRender::ColouredTexturedVertex*>(
            GLRender::GetRequestPool()->Lock(State().vertices, 0, 0, GLRender::kLockWrite));
    }
    // Unlocks and draws what was collected.
    void Flush()
    {
        // An unlocked batch has nothing pending, so the destructor may follow an explicit Flush
        // without drawing twice.
        if (!m_vertices)
            return;
        // The request must be unlocked before it is drawn, and clearing m_vertices stops AddGlyph
        // from writing through the old pointer.
        GLRender::GetRequestPool()->Unlock(State().vertices);
        m_vertices = nullptr;
        if (m_count > 0)
            GLRender::DrawRequestVertices(kTrianglesKind, State().vertices, m_count);
        m_count = 0;
    }
    void AddGlyph(float x0, float x1, float bottom, float top, const Vector& upperLeft, const Vector& lowerRight)
    {
        // Drops the glyph when the request is not locked or its six vertices would run past the
        // capacity.
        if (!m_vertices || m_count + 6 > m_capacity)
            return;
        std::uint8_t colour[4];
        // Clamping keeps the cast within a byte; the fraction is cut off, so 0.5 becomes 127.
        for (int channel = 0; channel < 4; ++channel)
            colour[channel] = static_cast<std::uint8_t>(std::clamp(State().colour[channel], 0.0f, 1.0f) * 255.0f);
        const auto add = [&](float x, float y, float s, float t) {
            GLRender::ColouredTexturedVertex& vertex = m_vertices[m_count++];
            vertex = {{x, y, 0.0f}, {colour[0], colour[1], colour[2], colour[3]}, {s, t}};
        };
        // The triangles are bottom left, bottom right, top left and then top left, bottom right,
        // top right. The upper texture coordinate goes with top.
        add(x0, bottom, upperLeft.x, lowerRight.y);
        add(x1, bottom, lowerRight.x, lowerRight.y);
        add(x0, top, upperLeft.x, upperLeft.y);
        add(x0, top, upperLeft.x, upperLeft.y);
        add(x1, bottom, lowerRight.x, lowerRight.y);
        add(x1, top, lowerRight.x, upperLeft.y);
    }

private:
    GLRender::ColouredTexturedVertex* m_vertices = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
};

} // namespace

BitmapFont::BitmapFont(const char* textureName)
{
    const char* name = textureName ? textureName : "";
    // m_name starts zeroed and is one byte longer than the copy, so it stays terminated. A longer
    // name is cut here, while Acquire gets it whole.
    std::strncpy(m_name, name, kMaxNameLength);
    CVorTexture* texture = CVorTexture::Acquire(name);
    m_texture.Set(texture);
    const FontMetrics* metrics = texture ? texture->GetFontMetrics() : nullptr;
    // Without metrics the font stays out of the registry, and drawing with it consumes text but
    // shows nothing.
    if (metrics && metrics->numChars != 0) {
        m_metrics = metrics;
        Register();
    }
}

BitmapFont::BitmapFont(std::int32_t sourceIndex, unsigned char glyph)
{
    const BitmapFont* source = GetFont(sourceIndex);
    // An unknown source leaves this font unregistered, with index -1 and no metrics.
    if (!source || !source->m_metrics)
        return;
    std::memcpy(m_name, source->m_name, sizeof m_name);
    m_texture.Set(source->GetTexture());
    m_ownMetrics = std::make_unique<FontMetrics>(*source->m_metrics);
    FontMetrics& metrics = *m_ownMetrics;
    const std::int32_t shown = GlyphIndex(metrics, glyph);
    if (shown >= 0) {
        const std::size_t entries = std::min(metrics.upperLeft.size(), metrics.lowerRight.size());
        // With glyph 42, entries 32 to 127 all take the corners of entry 42. The loop reaches that
        // entry too, but only copies it onto itself, so the source stays intact throughout.
        for (std::size_t code = kFirstMaskedGlyph; code <= kLastMaskedGlyph && code < entries; ++code) {
            metrics.upperLeft[code] = metrics.upperLeft[static_cast<std::size_t>(shown)];
            metrics.lowerRight[code] = metrics.lowerRight[static_cast<std::size_t>(shown)];
        }
    }
    m_metrics = m_ownMetrics.get();
    Register();
}

BitmapFont::~BitmapFont()
{
    // The pointer is kept aside because Clear must drop this font's hold before the texture is
    // tested for being unused.
    CVorTexture* texture = m_texture.Get();
    m_texture.Clear();
    if (texture)
        CVorTexture::ReleaseIfUnused(texture);
    if (m_index < 0)
        return;
    auto& registry = State().registry;
    // Relies on m_index matching the registry position. The loop restores that for the fonts
    // behind: removing font 1 of 0, 1 and 2 turns font 2 into font 1.
    registry.erase(registry.begin() + m_index);
    for (std::size_t later = static_cast<std::size_t>(m_index); later < registry.size(); ++later)
        registry[later]->m_index = static_cast<std::int32_t>(later);
}

void BitmapFont::Register()
{
    m_index = static_cast<std::int32_t>(State().registry.size());
    State().registry.push_back(this);
}

BitmapFont* BitmapFont::GetFont(std::int32_t index)
{
    const auto& registry = State().registry;
    return index >= 0 && static_cast<std::size_t>(index) < registry.size() ? registry[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

std::int32_t BitmapFont::GetFontCount()
{
    return static_cast<std::int32_t>(State().registry.size());
}

float BitmapFont::GlyphWidth(unsigned char code) const
{
    const std::int32_t glyph = m_metrics ? GlyphIndex(*m_metrics, code) : -1;
    if (glyph < 0)
        return 0.0f;
    const auto at = static_cast<std::size_t>(glyph);
    // Texture coordinates times the texture width: corners at 0.125 and 0.25 on a 256 wide texture
    // give 32.
    return (m_metrics->lowerRight[at].x - m_metrics->upperLeft[at].x) * m_metrics->textureWidth;
}

std::int32_t BitmapFont::DrawText(std::string_view text)
{
    return Draw(text, 0);
}

// Draws one run and answers the characters consumed, counted from the start of the text passed in.
// The caller must have bound this font's texture; nested fonts are bound here.
std::int32_t BitmapFont::Draw(std::string_view text, int depth)
{
    if (!m_metrics)
        return static_cast<std::int32_t>(text.size());
    const FontMetrics& metrics = *m_metrics;
    const float bottom = metrics.baselineHeight - metrics.fontHeight;
    const float top = metrics.baselineHeight;
    GlyphBatch batch(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto code = static_cast<unsigned char>(text[at]);
        if (code == '<') {
            // Every less-than sign returns to the default colour, even one that turns out to be
            // plain text, so colours do not nest.
            ResetColour();
            const Tag tag = ReadTag(text, at);
            if (tag.kind == Tag::kFontEnd) {
                // The pen is left where it is, so the enclosing font continues right after this
                // run.
                batch.Flush();
                return static_cast<std::int32_t>(at) + tag.length;
            }
            BitmapFont* other = tag.kind == Tag::kFont ? GetFont(tag.font) : nullptr;
            // A switch to this same font, or one nested too deep, falls through to the general tag
            // case and is merely skipped.
            if (other && other != this && depth < kMaxNesting) {
                // Pending glyphs need this font's texture, and the nested batch uses the same
                // vertex request, so they are drawn before either changes hands.
                batch.Flush();
                if (CVorTexture* texture = other->GetTexture())
                    texture->Bind();
                const std::size_t after = at + static_cast<std::size_t>(tag.length);
                // The nested count is relative to the substring. In "ab<f1>cd</f>ef" the tag is at
                // 2 and after is 6; the nested run consumes 6 characters, so drawing resumes at
                // 12, on "ef".
                at = after + static_cast<std::size_t>(other->Draw(text.substr(after), depth + 1));
                // The nested run left its own texture bound; this font's must be back before its
                // next glyphs are drawn.
                if (CVorTexture* texture = GetTexture())
                    texture->Bind();
                batch.Lock();
                continue;
            }
            if (tag.kind != Tag::kNone) {
                ApplyColourTag(tag);
                at += static_cast<std::size_t>(tag.length);
                continue;
            }
        }
        const std::int32_t glyph = GlyphIndex(metrics, code);
        ++at;
        if (glyph < 0)
            continue;
        const Vector& upperLeft = metrics.upperLeft[static_cast<std::size_t>(glyph)];
        const Vector& lowerRight = metrics.lowerRight[static_cast<std::size_t>(glyph)];
        // Spacing goes in front of the glyph: with the pen at 10, spacing 1 and a glyph 12 wide,
        // it covers 11 to 23 and the pen ends at 23.
        const float x0 = State().pen + metrics.spacingR;
        const float x1 = x0 + (lowerRight.x - upperLeft.x) * metrics.textureWidth;
        State().pen = x1;
        batch.AddGlyph(x0, x1, bottom, top, upperLeft, lowerRight);
    }
    batch.Flush();
    // Reaching the end of the text ends the whole string, even inside a nested font, so the next
    // string starts at 0.
    State().pen = 0.0f;
    return static_cast<std::int32_t>(text.size());
}

void BitmapFont::FitText(FontTextLayout& layout, bool wrap, float maxWidth)
{
    if (!m_metrics)
        return;
    // Both values only grow. A layout at offset 20 and height 26, given a font of height 30 and
    // baseline height 24, becomes 24 and 30.
    layout.baselineOffset = std::max(layout.baselineOffset, m_metrics->baselineHeight);
    layout.lineHeight =
        std::max(layout.lineHeight, layout.baselineOffset + (m_metrics->fontHeight - m_metrics->baselineHeight));
    const float limit = maxWidth == 0.0f ? kNoLimit : maxWidth + kLimitSlack;
    // A result of -1 means MeasureRun stopped early and has already set count; otherwise the whole
    // text fits.
    if (MeasureRun(layout, wrap, limit, 0, 0) >= 0)
        layout.count = static_cast<std::int32_t>(layout.text.size());
}

// Unlike Draw, it works with positions in the full layout text, so a nested run's answer is used
// directly as the next position.
std::int32_t BitmapFont::MeasureRun(FontTextLayout& layout, bool wrap, float limit, std::int32_t position,
                                    int depth)
{
    const std::string_view text = layout.text;
    float width = 0.0f;
    // A blank at position 0 never counts as a break.
    std::int32_t lastBlank = 0;
    float widthAtBlank = 0.0f;
    auto at = static_cast<std::size_t>(position);
    while (at < text.size()) {
        const auto code = static_cast<unsigned char>(text[at]);
        if (code == '<') {
            const Tag tag = ReadTag(text, at);
            const std::size_t after = at + static_cast<std::size_t>(tag.length);
            // At depth 0 there is no enclosing run to return to, so a font end is skipped like
            // other tags.
            if (tag.kind == Tag::kFontEnd && depth > 0)
                return static_cast<std::int32_t>(after);
            BitmapFont* other = tag.kind == Tag::kFont ? GetFont(tag.font) : nullptr;
            if (other && other != this && depth < kMaxNesting && other->m_metrics) {
                const std::int32_t next =
                    other->MeasureRun(layout, wrap, limit, static_cast<std::int32_t>(after), depth + 1);
                // The nested run has already written the break into the layout, so the outer runs
                // pass the stop on untouched.
                if (next < 0)
                    return -1;
                at = static_cast<std::size_t>(next);
                continue;
            }
            if (tag.kind != Tag::kNone) {
                at = after;
                continue;
            }
        }
        // Records the width before the blank, so a line broken here does not include it.
        if (code == ' ' && at > 0) {
            lastBlank = static_cast<std::int32_t>(at);
            widthAtBlank = width;
        }
        width += GlyphWidth(code);
        // Count stops before the current character. With glyphs 10 wide, no spacing and a limit of
        // 30, "ab cd" overflows at "c", position 3; wrapping goes back to the blank, giving count
        // 2 and width 20, while without wrapping it is count 3 and width 30.
        if (code == '\n' || width > limit) {
            layout.count = static_cast<std::int32_t>(at);
            if (wrap && lastBlank > 0 && width > limit) {
                layout.width = widthAtBlank;
                layout.count = lastBlank;
            }
            return -1;
        }
        // Stored before the spacing is added, so the width has no gap after the last glyph.
        layout.width = width;
        width += m_metrics->spacingR;
        ++at;
    }
    return static_cast<std::int32_t>(text.size());
}

float BitmapFont::HitPosition(FontCaret& caret, std::string_view text, bool multiLine, float x) const
{
    const float spacing = m_metrics ? m_metrics->spacingR : 0.0f;
    float width = 0.0f;
    std::int32_t index = 0;
    for (; static_cast<std::size_t>(index) < text.size(); ++index) {
        const auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(index)]);
        const float glyph = GlyphWidth(code);
        // The caret goes before a glyph while x lies left of its middle. With two glyphs 10 wide
        // and no spacing, x = 4 gives index 0 and x = 6 gives index 1 at 10. A stopIndex of -1
        // never matches, so the end of the text is then the last stop.
        if (index == caret.stopIndex || (code == '\n' && !multiLine) || x < width + glyph * 0.5f)
            break;
        width += glyph + spacing;
    }
    caret.index = index;
    caret.x = width;
    return width;
}

void SetFontTextColour(float red, float green, float blue, float alpha)
{
    const float colour[4] = {red, green, blue, alpha};
    std::copy(std::begin(colour), std::end(colour), State().defaultColour);
    // Brings the current colour along, since Draw resets it only at a less-than sign.
    ResetColour();
}

void GetFontTextColour(float colour[4])
{
    std::copy(std::begin(State().defaultColour), std::end(State().defaultColour), colour);
}

float GetFontPen()
{
    return State().pen;
}

void ReleaseAllFonts()
{
    auto& registry = State().registry;
    // Each destructor takes its font out of the registry, which ends the loop; going from the back
    // means no others have to be renumbered. Registered fonts must therefore come from new.
    while (!registry.empty())
        delete registry.back();
}
