/*
 * Animates textures by keeping the state of one effect per controller, stepping it on the texture
 * service's ticks and uploading the result. CreateTextureController picks the kind from a keyword,
 * ReadParameter takes settings a line at a time, Initialise records the texture's size and sizes
 * the buffers from those settings, and Update does the stepping. The simulation and noise kinds
 * produce one byte per texel, which UploadField turns into an image by displacing a saved copy or
 * through channel tables. Life and rings build whole texels, and the flipbook only selects frames.
 * The distortion buffer and the vandrel clock are shared without a lock, so updates must run one
 * at a time.
 */
#include "render/textures/TextureController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "exobase/FloatConversions.h"
#include "exobase/Vector.h"
#include "platform/WinRuntime.h"
#include "render/models/TextValueParsers.h"
#include "render/scene/Scene.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
// 2 pi / 256: a field value read as a direction.
constexpr float kRadiansPerFieldValue = 0.024543693f;
// The longest frame the water and wave simulations advance by, so that a
// stalled frame cannot make them unstable.
constexpr float kMaxSimulationStep = 0.04f;
// The water's two cycle speeds are in degrees a second; dividing by this gives the radians FastCos
// works in.
constexpr float kDegreesPerRadian = 57.295776f;
// The water heights stay between these, and the centre the velocity acts on.
constexpr float kLowestWater = 40.0f;
constexpr float kHighestWater = 215.0f;
// Stored heights are centred here, while Simulate subtracts it to work with signed values and adds
// it back before clamping.
constexpr float kWaterLevel = 127.0f;
// The share of a cell's velocity taken off its acceleration, so that splashes die away instead of
// adding up.
constexpr float kWaterDamping = 0.025f;
// The life kind breeds a generation every this many service ticks.
constexpr std::uint32_t kLifeTickInterval = 5;
// A texel starts alive when rand() mod 100 is above this.
constexpr int kLifeBirthPercent = 60;
// Perlin noise moves four blends a second.
constexpr float kPerlinBlendRate = 4.0f;
// The vandrel kinds share one rhythm: a step every 0.03 s, in three phases.
constexpr float kVandrelInterval = 0.03f;
// Blend units a second at a Speed() of 1; a whole unit carries the picture from one simulated grid
// to the next.
constexpr float kVandrelBlendRate = 1.5f;
// The ring distortion's fixed waves.
constexpr float kRingAmplitude = 0.03f;
// Radians for each texture width of distance from the centre: 60 / 6.283 is about 9.5 rings in one
// width.
constexpr float kRingSpatialFrequency = 60.0f;
// Must stay a whole number: the phase wraps at two pi, and only a whole multiple of a full turn
// leaves the waves where they were.
constexpr float kRingTemporalFrequency = 25.0f;
constexpr float kRingPhaseSpeed = 1.0f;

// One output buffer for every distortion: it is uploaded before the next
// controller writes it.
std::uint8_t* DistortionBuffer()
{
    // CanDistort refuses any image longer than this, so Distort writes without a bounds check of
    // its own.
    static std::array<std::uint8_t, kDistortionBufferSize> buffer;
    return buffer.data();
}

bool IsPowerOfTwo(int value)
{
    // Clearing the lowest set bit leaves zero only when there was just one: 64 & 63 is 0, 96 & 95
    // is 64. Zero would pass the bit test, hence the separate check for positive values.
    return value > 0 && (value & (value - 1)) == 0;
}

// Float comparisons that send NaN to the low end, so a diverging simulation
// is pulled back instead of reaching a conversion.
float ClampOrLow(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    // NaN never gets here, because every comparison with it is false and the negated test above
    // has already returned low.
    return value > high ? high : value;
}

// Sets entry k of a channel list from a "channelscale0".."3" style value: an
// empty list first becomes four 1.0 entries; a missing or negative value
// changes nothing.
void SetChannelEntry(std::vector<float>& list, std::size_t k, const char* value)
{
    float entry = -1.0f;
    if (ParseFloat(value, entry) == 0 || entry < 0.0f)
        return;
    // With an empty scale list, "channelscale2 0.5" gives 1, 1, 0.5, 1.
    if (list.empty())
        list.assign(4, 1.0f);
    // A list read from the file may hold fewer than four entries, so it is grown up to entry k
    // before the write.
    if (list.size() <= k)
        list.resize(k + 1, 1.0f);
    list[k] = entry;
}

// A grid size from its keyword: values below 1 keep the size, larger ones are
// held to the cap.
void ParseGridSide(const char* value, int& side)
{
    // A side of 0 would make the wrapping and the random splash positions divide by zero, so such
    // a value is dropped rather than stored. The cap bounds the cells that each simulation step
    // has to visit.
    std::int32_t read = 0;
    if (ParseIntOrBool(value, read) != 0 && read >= 1)
        side = std::min(read, kMaxControllerGridSide);
}

// The bilinear taps of one texel row or column sampling a coarse grid: the
// two cells and the weight of the second.
struct Tap {
    int first;
    int second;
    float weight;
};

// texels taps over a grid of cells: texel i samples at i x cells / texels,
// from the cell at that position less a half, wrapping.
std::vector<Tap> ResampleTaps(int texels, int cells)
{
    // A side of zero or less gives an empty list, and the loop that divides by texels then never
    // runs.
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(texels, 0)));
    for (int i = 0; i < texels; ++i) {
        const float position = static_cast<float>(i) * static_cast<float>(cells) / static_cast<float>(texels);
        // The cast truncates toward zero, so texels less than half a cell from the start stay on
        // cell 0 instead of reaching cell -1. With 256 texels over 32 cells, texel 12 is at
        // position 1.5: first is 1, second is 2 and the weight is 0.5, halfway between the two.
        // The last cell's second wraps to cell 0, which lets the texture tile.
        const int first = static_cast<int>(position - 0.5f);
        taps[i] = {first, (first + 1) % cells, position - static_cast<float>(first)};
    }
    return taps;
}

// Mixes the two tapped columns within each of the two tapped rows, then mixes those two results by
// the row weight. The taps must have been made for this grid's own sides, as nothing here checks
// the indices.
float Bilinear(const std::vector<float>& grid, int gridWidth, const Tap& row, const Tap& column)
{
    const float* upper = grid.data() + static_cast<std::size_t>(row.first) * gridWidth;
    const float* lower = grid.data() + static_cast<std::size_t>(row.second) * gridWidth;
    const float across = 1.0f - column.weight;
    return (1.0f - row.weight) * (across * upper[column.first] + column.weight * upper[column.second]) +
           row.weight * (across * lower[column.first] + column.weight * lower[column.second]);
}

// The byte a bounded simulation value is stored as: truncated, then its low
// eight bits.
std::uint8_t FieldByte(float value)
{
    // There is no clamp to 255: a value of 258 is stored as 2, so a caller that wants a ceiling
    // has to apply it first.
    return static_cast<std::uint8_t>(SaturatingInt32(value));
}

// Wrapping neighbour indices of each position along a side.
struct Neighbours {
    // Held as tables so that the inner loops do no modulo for each cell.
    std::vector<int> before;
    std::vector<int> after;
};

// A row of a wrapping grid with the rows above and below it.
template <typename T>
struct RowWithNeighbours {
    // The pointers borrow from the grid's storage and hold only until that vector is resized or
    // swapped away.
    const T* up;
    const T* row;
    const T* down;
};

template <typename T>
RowWithNeighbours<T> RowAt(const std::vector<T>& grid, const Neighbours& rows, int i, int width)
{
    // The tables in rows must be built for this grid's height. On the top row, up points at the
    // bottom row, so the grid has no edges.
    auto start = [&](int r) { return grid.data() + static_cast<std::size_t>(r) * width; };
    return {start(rows.before[i]), start(i), start(rows.after[i])};
}

// Reads a simulation grid's two size keywords.
void ReadGridSides(const char* line, const char* widthKeyword, const char* heightKeyword, int& width, int& height)
{
    if (const char* value = MatchKeyword(line, widthKeyword))
        ParseGridSide(value, width);
    if (const char* value = MatchKeyword(line, heightKeyword))
        ParseGridSide(value, height);
}

Neighbours WrappingNeighbours(int side)
{
    Neighbours result;
    result.before.resize(static_cast<std::size_t>(side));
    result.after.resize(static_cast<std::size_t>(side));
    for (int i = 0; i < side; ++i) {
        // Adding side before the modulo keeps the left operand from going negative at i = 0. For a
        // side of 4, before is 3, 0, 1, 2 and after is 1, 2, 3, 0; for a side of 1 both are the
        // cell itself.
        result.before[i] = (i + side - 1) % side;
        result.after[i] = (i + 1) % side;
    }
    return result;
}

} // namespace

// ---------------------------------------------------------------------------
// The base

TextureController::TextureController(CVorTextureBasic* owner, std::uint32_t lastTick)
    : m_owner(owner), m_lastTick(lastTick)
{
}

// Returns true only when a list was read, which tells the caller to stop testing the line. The
// single-value keywords return false even on a match, so a kind's own keywords are still tried
// after them.
bool TextureController::ReadCommonParameter(const char* line)
{
    // A list reads its elements from the lines after this one, which may
    // take the place of the line: nothing more is tested after one.
    if (const char* value = MatchKeyword(line, "channelscale")) {
        ReadFloatList(value, m_channelScales);
        return true;
    }
    if (const char* value = MatchKeyword(line, "channeltranslate")) {
        ReadFloatList(value, m_channelTranslations);
        return true;
    }
    if (const char* value = MatchKeyword(line, "distort"))
        ParseIntOrBool(value, m_distort);
    if (const char* value = MatchKeyword(line, "distortangle"))
        ParseIntOrBool(value, m_distortByAngle);
    if (const char* value = MatchKeyword(line, "distortionamplitude"))
        ParseFloat(value, m_distortionAmplitude);
    if (const char* value = MatchKeyword(line, "speed"))
        ParseFloat(value, m_speed);
    for (std::size_t k = 0; k < 4; ++k) {
        // The longest keyword, "channeltranslate" with a digit, takes 18 bytes with its
        // terminator.
        char keyword[24];
        std::snprintf(keyword, sizeof keyword, "channelscale%zu", k);
        if (const char* value = MatchKeyword(line, keyword))
            SetChannelEntry(m_channelScales, k, value);
        std::snprintf(keyword, sizeof keyword, "channeltranslate%zu", k);
        if (const char* value = MatchKeyword(line, keyword))
            SetChannelEntry(m_channelTranslations, k, value);
    }
    return false;
}

void TextureController::ReadParameter(const char* line)
{
    // The result can be dropped, since no further keywords are tested here.
    ReadCommonParameter(line);
}

bool TextureController::TakeTick(std::uint32_t interval)
{
    const std::uint32_t tick = GetTextureServiceTick();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFE to 3 is 5.
    // With an interval of 5 and a last tick of 100, tick 104 is refused and 105 accepted.
    if (tick - m_lastTick < interval)
        return false;
    // The mark moves to the present tick, not on by one interval, so a long gap yields one update
    // and not a burst to catch up.
    m_lastTick = tick;
    return true;
}

// Takes a snapshot of the owner's size for Initialise to size its buffers from. IsReady later
// compares the owner with it.
void TextureController::RecordImageSize()
{
    m_width = m_owner->GetWidth();
    m_height = m_owner->GetHeight();
    m_bytesPerPixel = m_owner->GetBytesPerPixel();
    // One unusable measure zeroes all three, which keeps IsReady false. The limit of four bytes
    // also matches the four tables in ApplyChannels and the four-byte texels that Life copies
    // from.
    if (m_width < 1 || m_height < 1 || m_bytesPerPixel < 1 || m_bytesPerPixel > 4)
        m_width = m_height = m_bytesPerPixel = 0;
}

// The buffers were sized for the recorded image, so an owner whose sides or texel size have since
// changed is refused until Initialise records it again. Compressed images are refused too, because
// the updates write plain texels.
bool TextureController::IsReady() const
{
    return m_width > 0 && m_owner->loaded && m_owner->currentGLName != 0 && m_owner->compressedSize == 0 &&
           m_owner->GetWidth() == m_width && m_owner->GetHeight() == m_height &&
           m_owner->GetBytesPerPixel() == m_bytesPerPixel;
}

bool TextureController::CanDistort() const
{
    // The wrap masks in Distort work only for power-of-two sides, and its reads need a complete
    // saved image. If any condition fails, UploadField uses the channel tables instead.
    return DistortOn() && IsPowerOfTwo(m_width) && IsPowerOfTwo(m_height) && ImageLength() <= kDistortionBufferSize &&
           m_savedImage.size() == ImageLength();
}

void TextureController::SaveOriginalImage()
{
    // Cleared first, so that a missing or short pixel buffer leaves an empty copy and CanDistort
    // says no, rather than an older image being displaced.
    m_savedImage.clear();
    const std::uint8_t* pixels = m_owner->GetPixelData();
    if (pixels && ImageLength() > 0 && m_owner->GetPixelDataLength() >= ImageLength())
        m_savedImage.assign(pixels, pixels + ImageLength());
}

// Belongs after RecordImageSize, and before the first upload replaces the picture that is to be
// displaced.
void TextureController::SaveImageForDistortion()
{
    if (DistortOn())
        SaveOriginalImage();
    else
        m_savedImage.clear();
}

// Builds an image in which each texel is fetched from the saved copy at an offset chosen by the
// field value there. The field needs one byte per texel. The result lies in the shared buffer, so
// it has to be uploaded before another call; null means that distortion is not possible.
const std::uint8_t* TextureController::Distort(const std::uint8_t* field)
{
    if (!CanDistort())
        return nullptr;
    // Each field value moves its texel by the same rows and columns; the
    // sides are powers of two, so the masks wrap negative offsets too.
    std::array<std::uint32_t, 256> rowOffsets;
    std::array<std::uint32_t, 256> columnOffsets;
    for (int v = 0; v < 256; ++v) {
        if (m_distortByAngle != 0) {
            // The 256 values go once round the circle, so every texel moves by about the amplitude
            // and the value sets only the direction. With an amplitude of 8, value 64 is a quarter
            // turn: the row offset is 0 and the column offset is 7.
            const float angle = static_cast<float>(v) * kRadiansPerFieldValue;
            rowOffsets[v] = static_cast<std::uint32_t>(SaturatingInt32(m_distortionAmplitude * FastCos(angle) - 0.5f));
            columnOffsets[v] =
                static_cast<std::uint32_t>(SaturatingInt32(m_distortionAmplitude * FastSin(angle) - 0.5f));
        } else {
            // Here the value sets the distance, along the diagonal, with 127 as rest: -0.5
            // truncates to 0. With an amplitude of 8, value 191 gives 8 x 0.5 - 0.5 = 3.5, so 3
            // rows and 3 columns forward.
            const float shift = m_distortionAmplitude * (static_cast<float>(v - 127) * 0.0078125f) - 0.5f;
            rowOffsets[v] = columnOffsets[v] = static_cast<std::uint32_t>(SaturatingInt32(shift));
        }
    }
    std::uint8_t* output = DistortionBuffer();
    const auto width = static_cast<std::uint32_t>(m_width);
    const auto rowMask = static_cast<std::uint32_t>(m_height - 1);
    const auto columnMask = width - 1;
    const auto bytes = static_cast<std::size_t>(m_bytesPerPixel);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(m_height); ++i) {
        for (std::uint32_t j = 0; j < width; ++j) {
            const std::uint8_t v = field[i * width + j];
            // A negative offset was stored as its unsigned equivalent, and the mask brings the sum
            // back in range: row 1 with offset -4 in 64 rows becomes row 61.
            const std::uint32_t row = (i + rowOffsets[v]) & rowMask;
            const std::uint32_t column = (j + columnOffsets[v]) & columnMask;
            std::memcpy(output + (i * width + j) * bytes, m_savedImage.data() + (row * width + column) * bytes, bytes);
        }
    }
    return output;
}

// Spreads each field value over the bytes of its texel, scaled and shifted by channel. Without an
// output it writes to a member buffer, whose contents last until the next such call; an output
// that is passed in must hold the whole image.
std::uint8_t* TextureController::ApplyChannels(const std::uint8_t* field, std::uint8_t* output)
{
    if (!output) {
        m_channelImage.resize(ImageLength());
        output = m_channelImage.data();
    }
    const int bytes = m_bytesPerPixel;
    // Channels that a list does not reach get scale 1 and translation 0. With both lists empty, a
    // four-byte texel is therefore the field value repeated in every byte.
    auto scale = [this](std::size_t k) { return k < m_channelScales.size() ? m_channelScales[k] : 1.0f; };
    auto translation = [this](std::size_t k) {
        return k < m_channelTranslations.size() ? m_channelTranslations[k] : 0.0f;
    };
    // Each output byte is a function of the field value alone: a table of
    // the 256 answers per byte.
    std::array<std::array<std::uint8_t, 256>, 4> tables;
    for (int k = 0; k < bytes; ++k) {
        for (int v = 0; v < 256; ++v) {
            if (bytes == 4) {
                // A byte a channel.
                const float s = scale(k);
                const float t = translation(k);
                // For value 200, scale 0.5 and translation 0.25 this gives 100 + 63 = 163. A sum
                // past 255 keeps its low eight bits: 200 + 127 = 327 is stored as 71.
                std::uint32_t c = s > 0.0f ? static_cast<std::uint32_t>(SaturatingInt32(s * static_cast<float>(v))) : 0;
                if (t > 0.0f)
                    c += static_cast<std::uint32_t>(SaturatingInt32(t * 255.0f));
                tables[k][v] = static_cast<std::uint8_t>(c);
                continue;
            }
            // Two 4-bit channels a byte, the even one in the low half.
            auto nibble = [&](std::size_t m) {
                // The same sum in four bits, from the value's upper half: 200 >> 4 is 12, scale
                // 0.5 makes it 6, and translation 0.25 adds 3, giving 9. Both masks hold the
                // result to 0..15 so that it cannot spill into the other channel of the byte.
                const float s = scale(m);
                const float t = translation(m);
                std::uint32_t n =
                    s > 0.0f ? static_cast<std::uint32_t>(SaturatingInt32(s * static_cast<float>(v >> 4))) & 15 : 0;
                if (t > 0.0f)
                    n = (n + static_cast<std::uint32_t>(SaturatingInt32(t * 15.0f))) & 15;
                return n;
            };
            // Byte k carries channels 2k and 2k + 1, so a two-byte texel uses all four entries of
            // a list.
            const auto low = static_cast<std::size_t>(2 * k);
            tables[k][v] = static_cast<std::uint8_t>(nibble(low) | (nibble(low + 1) << 4));
        }
    }
    const std::size_t texels = TexelCount();
    for (std::size_t i = 0; i < texels; ++i) {
        std::uint8_t* texel = output + i * bytes;
        for (int k = 0; k < bytes; ++k)
            texel[k] = tables[k][field[i]];
    }
    return output;
}

// A null image uploads nothing, which covers a null result from Distort.
void TextureController::UploadImage(const std::uint8_t* image, std::size_t length)
{
    if (image)
        m_owner->Upload(true, image, length);
}

// Distortion replaces the channel mapping: when it is possible, the scales and translations have
// no effect on the picture.
void TextureController::UploadField(const std::uint8_t* field)
{
    UploadImage(CanDistort() ? Distort(field) : ApplyChannels(field), ImageLength());
}

// A negative, infinite or NaN step counts as no time at all. The controllers add this to clocks
// and phases that live on between frames, where a single NaN would stay for good.
float TextureController::FrameTime()
{
    const float step = GetFrameTimeStep();
    return std::isfinite(step) && step > 0.0f ? step : 0.0f;
}

// ---------------------------------------------------------------------------
// Water

void WaterTextureController::ReadParameter(const char* line)
{
    // After a list the text behind line may have changed, so the keywords below must not be tested
    // against it.
    if (ReadCommonParameter(line))
        return;
    if (const char* value = MatchKeyword(line, "forcecyclespeed"))
        ParseFloat(value, m_forceCycleSpeed);
    if (const char* value = MatchKeyword(line, "anglecyclespeed"))
        ParseFloat(value, m_angleCycleSpeed);
    ReadGridSides(line, "waterwidth", "waterheight", m_gridWidth, m_gridHeight);
}

void WaterTextureController::Initialise()
{
    // With the parity at zero, the first accepted tick after this moves the water.
    m_parity = 0;
    RecordImageSize();
    SaveImageForDistortion();
    // The first three buffers follow the simulation grid and the last two follow the texture;
    // Resample bridges the two sizes. The water starts flat and at rest, so the first movement
    // comes from a splash.
    const auto cells = static_cast<std::size_t>(m_gridWidth) * m_gridHeight;
    m_velocities.assign(cells, 0.0f);
    m_heights.assign(cells, kWaterLevel);
    m_next.assign(cells, 0.0f);
    m_field.assign(TexelCount(), 0);
    m_smoothed.assign(TexelCount(), 0);
    m_forceAngle = m_directionAngle = 0.0f;
}

void WaterTextureController::Update()
{
    // TakeTick comes first, so a tick is used up even while the texture is not ready.
    if (!TakeTick() || !IsReady())
        return;
    // The water moves on every second tick.
    if (m_parity % 2 != 0) {
        ++m_parity;
        return;
    }
    m_parity = 0;
    // The cap applies before Speed(), so a Speed() of 2 still allows steps of up to 0.08.
    const float dt = std::min(FrameTime(), kMaxSimulationStep) * Speed();
    m_forceAngle += m_forceCycleSpeed * dt / kDegreesPerRadian;
    m_directionAngle += m_angleCycleSpeed * dt / kDegreesPerRadian;
    if (m_forceAngle > kTwoPi)
        m_forceAngle -= kTwoPi;
    if (m_directionAngle > kTwoPi)
        m_directionAngle -= kTwoPi;
    // The order matters, as each stage reads what the one before it wrote: grid heights, then a
    // byte per texel, then the smoothed bytes that are uploaded.
    Simulate(dt);
    Resample();
    Smooth();
    // A one-byte texel is the field value itself, so neither distortion nor channel tables apply.
    if (BytesPerPixel() == 1)
        UploadImage(m_smoothed.data(), m_smoothed.size());
    else
        UploadField(m_smoothed.data());
    // Leaves the parity odd, so the next accepted tick is skipped; that one makes it even again.
    ++m_parity;
}

void WaterTextureController::Simulate(float dt)
{
    // The diagonal neighbours pull by a force that turns with the two
    // angles; the edge neighbours pull by 1.
    const float force = FastCos(m_forceAngle) * 0.25f + 0.2f;
    // This is the cosine of the angle, so the direction swings between about -1 and 1 radian
    // instead of going all the way round.
    const float direction = FastCos(m_directionAngle);
    // The force lies between about -0.05 and 0.45, so each diagonal weight stays between about
    // 0.05 and 0.95 and never pushes away. Opposite corners are half a turn apart: what one gains
    // the other loses, and such a pair sums to 1.
    const float upLeft = force * FastCos(direction - kPi / 4.0f) + 0.5f;
    const float upRight = force * FastCos(direction - 3.0f * kPi / 4.0f) + 0.5f;
    const float downRight = force * FastCos(direction - 5.0f * kPi / 4.0f) + 0.5f;
    const float downLeft = force * FastCos(direction - 7.0f * kPi / 4.0f) + 0.5f;
    const int width = m_gridWidth;
    const int height = m_gridHeight;
    const Neighbours rows = WrappingNeighbours(height);
    const Neighbours columns = WrappingNeighbours(width);
    for (int r = 0; r < height; ++r) {
        const auto [up, row, down] = RowAt(m_heights, rows, r, width);
        for (int c = 0; c < width; ++c) {
            const int left = columns.before[c];
            const int right = columns.after[c];
            const std::size_t cell = static_cast<std::size_t>(r) * width + c;
            // Heights about the water level; each neighbour pulls by its
            // difference from this cell.
            const float u = row[c] - kWaterLevel;
            // The water level cancels out, leaving the neighbour's height less this cell's. On
            // flat water every pull is zero.
            auto pull = [u](float neighbour) { return neighbour - kWaterLevel - u; };
            const float acceleration = upLeft * pull(up[left]) + upRight * pull(up[right]) +
                                       downRight * pull(down[right]) + downLeft * pull(down[left]) + pull(up[c]) +
                                       pull(down[c]) + pull(row[left]) + pull(row[right]) -
                                       kWaterDamping * m_velocities[cell];
            // The new height goes to a second grid, so cells visited later still see the old
            // heights of their neighbours. It uses the velocity from before this step, which is
            // why the velocity is updated afterwards.
            m_next[cell] = u + dt * m_velocities[cell] + 0.5f * dt * dt * acceleration;
            m_velocities[cell] += dt * acceleration;
        }
    }
    // One random cell gets an upward kick of 0 to 126 each step, added to its velocity after the
    // sweep, so it shows in the heights from the next step on. This keeps the water moving against
    // the damping.
    const int splashRow = Zel::rand() % height;
    const int splashColumn = Zel::rand() % width;
    m_velocities[static_cast<std::size_t>(splashRow) * width + splashColumn] += static_cast<float>(Zel::rand() % 127);
    for (std::size_t cell = 0; cell < m_heights.size(); ++cell) {
        const float h = m_next[cell] + kWaterLevel;
        // The negated test also catches NaN. Zeroing the velocity stops a cell at a limit from
        // being pushed against it step after step, and clears a velocity that has itself diverged.
        if (!(h >= kLowestWater) || h > kHighestWater)
            m_velocities[cell] = 0.0f;
        m_heights[cell] = ClampOrLow(h, kLowestWater, kHighestWater);
    }
}

// Stretches the coarse height grid over the texture, one byte per texel, wrapping at the edges so
// that the result tiles.
void WaterTextureController::Resample()
{
    const std::vector<Tap> rows = ResampleTaps(Height(), m_gridHeight);
    const std::vector<Tap> columns = ResampleTaps(Width(), m_gridWidth);
    std::uint8_t* out = m_field.data();
    for (const Tap& row : rows) {
        for (const Tap& column : columns)
            *out++ = FieldByte(Bilinear(m_heights, m_gridWidth, row, column));
    }
}

void WaterTextureController::Smooth()
{
    // Half the texel and an eighth of each edge neighbour, each divided on
    // its own.
    const int width = Width();
    const Neighbours rows = WrappingNeighbours(Height());
    const Neighbours columns = WrappingNeighbours(width);
    for (int i = 0; i < Height(); ++i) {
        const auto [up, row, down] = RowAt(m_field, rows, i, width);
        // Written to a separate buffer, because the neighbours below and to the right must be read
        // before smoothing.
        std::uint8_t* out = m_smoothed.data() + static_cast<std::size_t>(i) * width;
        for (int j = 0; j < width; ++j) {
            // The separate integer divisions round down, so an even 127 becomes 4 x 15 + 63 = 123.
            // The largest sum is 4 x 31 + 127 = 251, which always fits the byte.
            out[j] = static_cast<std::uint8_t>(up[j] / 8 + row[columns.before[j]] / 8 + row[j] / 2 +
                                               row[columns.after[j]] / 8 + down[j] / 8);
        }
    }
}

// ---------------------------------------------------------------------------
// Waves

void WaveTextureController::Initialise()
{
    RecordImageSize();
    SaveImageForDistortion();
    // The wave step needs two past states. A level one before a random one sets the surface moving
    // from the first update.
    m_previous.assign(TexelCount(), 127.0f);
    m_current.resize(TexelCount());
    for (float& value : m_current)
        value = static_cast<float>(Zel::rand() % 256);
    m_field.assign(TexelCount(), 0);
}

void WaveTextureController::Update()
{
    if (!TakeTick() || !IsReady())
        return;
    const float step = std::min(FrameTime(), kMaxSimulationStep);
    // The squared time step weighs the neighbours' pull; at the cap of 0.04 it is 0.0016.
    const float c = step * step;
    const int width = Width();
    const int height = Height();
    const Neighbours rows = WrappingNeighbours(height);
    const Neighbours columns = WrappingNeighbours(width);
    // The new state is written over the one before the current, then the
    // two swap roles.
    for (int i = 0; i < height; ++i) {
        const auto [up, row, down] = RowAt(m_current, rows, i, width);
        // The output row is the old state itself. Writing in place works because each cell reads
        // only its own old value, just before replacing it; the neighbours come from the current
        // state.
        float* out = m_previous.data() + static_cast<std::size_t>(i) * width;
        for (int j = 0; j < width; ++j) {
            // Twice the current value less the old one carries the motion on, and c times the
            // neighbours' differences bends it. A flat 127 in both states stays at 127.
            out[j] = c * (up[j] + row[columns.before[j]] + row[columns.after[j]] + down[j]) +
                     (2.0f - 4.0f * c) * row[j] - out[j];
        }
    }
    m_current.swap(m_previous);
    const int splashRow = Zel::rand() % height;
    const int splashColumn = Zel::rand() % width;
    // After the swap this is the state that the next step subtracts, so a splash of up to 31
    // lowers that cell by as much in the next state.
    m_previous[static_cast<std::size_t>(splashRow) * width + splashColumn] += static_cast<float>(Zel::rand() % 32);
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        m_current[i] = ClampOrLow(m_current[i], kLowestWater, kHighestWater);
        m_field[i] = static_cast<std::uint8_t>(m_current[i]);
    }
    UploadField(m_field.data());
}

// ---------------------------------------------------------------------------
// Life

void LifeTextureController::Initialise()
{
    RecordImageSize();
    const int bytes = BytesPerPixel();
    // Only the first bytes of this pattern are copied for narrower texels. A cell is alive when
    // its first byte is not zero; the other bytes only colour it.
    const std::array<std::uint8_t, 4> dead = {0, 0, 0, 255};
    m_cells.resize(ImageLength());
    for (std::size_t i = 0; i < TexelCount(); ++i) {
        std::uint8_t* texel = m_cells.data() + i * bytes;
        std::copy_n(dead.begin(), bytes, texel);
        // The remainder has to be 61 to 99, so about 39 cells in 100 start alive.
        if (Zel::rand() % 100 > kLifeBirthPercent)
            texel[0] = 255;
    }
    m_alive.assign(TexelCount(), 0);
    // The owner's pixels start as the cells too, for whatever reads them
    // before they go.
    std::vector<std::uint8_t>& pixels = GetOwner()->pixels;
    // The size check guards the copy when the owner keeps no pixels, or fewer than the recorded
    // image needs.
    if (!m_cells.empty() && pixels.size() >= m_cells.size())
        std::copy(m_cells.begin(), m_cells.end(), pixels.begin());
}

void LifeTextureController::Update()
{
    if (!TakeTick(kLifeTickInterval) || !IsReady())
        return;
    const int width = Width();
    const int height = Height();
    const int bytes = BytesPerPixel();
    // Who lives is taken before any cell changes; each cell's own bytes are
    // read just before it is written.
    for (std::size_t i = 0; i < m_alive.size(); ++i)
        m_alive[i] = m_cells[i * bytes] != 0 ? 1 : 0;
    const Neighbours rows = WrappingNeighbours(height);
    const Neighbours columns = WrappingNeighbours(width);
    for (int i = 0; i < height; ++i) {
        const auto [up, row, down] = RowAt(m_alive, rows, i, width);
        std::uint8_t* texel = m_cells.data() + static_cast<std::size_t>(i) * width * bytes;
        for (int j = 0; j < width; ++j, texel += bytes) {
            const int left = columns.before[j];
            const int right = columns.after[j];
            // Eight wrapping neighbours, each 0 or 1. Setting the lowest bit for a living cell
            // turns 2 into 3 and leaves 3 alone, while 1 stays 1 and 4 becomes 5, so one
            // comparison with 3 decides both survival and birth.
            int count = up[left] + up[j] + up[right] + row[left] + row[right] + down[left] + down[j] + down[right];
            // Three neighbours, or two or three with the cell alive.
            if (row[j] != 0)
                count |= 1;
            // The third byte doubles as the cell's memory of earlier generations; texels of one or
            // two bytes have no room for it.
            const std::uint8_t third = bytes >= 3 ? texel[2] : 0;
            std::array<std::uint8_t, 4> next;
            if (count == 3) {
                // Each generation of life adds 4 to the second and third bytes: a cell born with a
                // third byte of 0 shows 4, then 8, and reaches 255 in its 64th generation.
                const auto g = static_cast<std::uint8_t>(bytes >= 3 ? std::min(third + 4, 255) : 0);
                next = {255, g, g, 255};
            } else {
                // A cell that has just died starts at 128 and loses 4 a generation, fading to zero
                // after 32 more unless it is born again.
                const auto z = static_cast<std::uint8_t>(row[j] != 0 ? 128 : std::max(third - 4, 0));
                next = {0, 0, z, 255};
            }
            std::copy_n(next.begin(), bytes, texel);
        }
    }
    UploadImage(m_cells.data(), m_cells.size());
}

// ---------------------------------------------------------------------------
// Perlin noise

void PerlinTextureController::GenerateNoise(std::uint8_t* field, int width, int height)
{
    // An empty texture leaves the field untouched and avoids dividing by a zero side below.
    if (width < 1 || height < 1)
        return;
    // Octaves of 4, 8, 16 ... cells a side, up to the first past the
    // texture's larger side; finer octaves weigh less.
    const int side = std::max(width, height);
    // For a side of 256 the loop stops at seven octaves, with grids of 4 up to 256 cells a side. A
    // texture smaller than 8 still gets the one grid of 4.
    int octaves = 1;
    while ((4 << octaves) <= side)
        ++octaves;
    std::vector<std::vector<std::uint8_t>> grids(static_cast<std::size_t>(octaves));
    for (int o = 0; o < octaves; ++o) {
        const int cells = 4 << o;
        const float weight = std::ldexp(1.0f, -o);
        grids[o].resize(static_cast<std::size_t>(cells) * cells);
        // The random part is -64 to 63 about a centre of 127, halved with each octave: 63 to 190
        // in the first and 95 to 158 in the second.
        for (std::uint8_t& value : grids[o])
            value = static_cast<std::uint8_t>(
                static_cast<int>(static_cast<float>(Zel::rand() % 128 - 64) * weight + 127.0f));
    }
    // Each octave's value is added to the running result, and the running
    // sum grows by the value less its centre, both in eight bits.
    const std::size_t texels = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> sums(texels, 0);
    std::fill(field, field + texels, 0);
    for (int o = 0; o < octaves; ++o) {
        const int cells = 4 << o;
        const std::uint8_t* grid = grids[o].data();
        std::vector<Tap> columnTaps(static_cast<std::size_t>(width));
        for (int j = 0; j < width; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(width) * static_cast<float>(cells);
            // The cap keeps the index inside the grid should rounding carry u up to the full cell
            // count.
            const int whole = std::min(static_cast<int>(std::floor(u)), cells - 1);
            columnTaps[j] = {whole, (whole + 1) % cells, u - static_cast<float>(whole)};
        }
        for (int i = 0; i < height; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(height) * static_cast<float>(cells);
            const int whole = std::min(static_cast<int>(std::floor(t)), cells - 1);
            const int next = (whole + 1) % cells;
            const float dt = t - static_cast<float>(whole);
            for (int j = 0; j < width; ++j) {
                const Tap& tap = columnTaps[j];
                // The texture's column picks the grid's row, and the texture's row picks the place
                // within it. The grids are square, so both indices stay in range.
                const std::uint8_t* near = grid + static_cast<std::size_t>(tap.first) * cells;
                const std::uint8_t* far = grid + static_cast<std::size_t>(tap.second) * cells;
                const float value =
                    (1.0f - tap.weight) * ((1.0f - dt) * near[whole] + dt * near[next]) +
                    tap.weight * ((1.0f - dt) * far[whole] + dt * far[next]);
                const int q = static_cast<int>(value);
                const std::size_t k = static_cast<std::size_t>(i) * width + j;
                // Each octave overwrites the field, so what remains is the last octave's value
                // plus the earlier ones' distances from 127. Values of 150, 120 and 130 leave 150,
                // then 143, then 146. The field must be written before the sum takes in q, or the
                // octave would count twice.
                field[k] = static_cast<std::uint8_t>(q + sums[k]);
                sums[k] = static_cast<std::uint8_t>(sums[k] + q - 127);
            }
        }
    }
}

void PerlinTextureController::Initialise()
{
    RecordImageSize();
    SaveImageForDistortion();
    m_phase = 0.0f;
    m_fieldA.assign(TexelCount(), 0);
    m_fieldB.assign(TexelCount(), 0);
    m_blended.assign(TexelCount(), 0);
    // Both ends of the first blend have to exist before Update, which replaces only the later one.
    GenerateNoise(m_fieldA.data(), Width(), Height());
    GenerateNoise(m_fieldB.data(), Width(), Height());
}

void PerlinTextureController::Update()
{
    if (!TakeTick() || !IsReady())
        return;
    m_phase += FrameTime() * kPerlinBlendRate;
    if (m_phase > 1.0f) {
        // The field just blended to becomes the start of the next blend, so the picture does not
        // jump when a new target is made.
        m_fieldA = m_fieldB;
        GenerateNoise(m_fieldB.data(), Width(), Height());
        // The fraction carries over, so 1.2 goes on from 0.2. However many whole blends a long
        // frame covers, one new field is made.
        m_phase = std::isfinite(m_phase) ? m_phase - std::floor(m_phase) : 0.0f;
    }
    for (std::size_t k = 0; k < m_blended.size(); ++k) {
        // With the phase between 0 and 1 the mix lies between the two bytes, so the conversions
        // cannot overflow.
        m_blended[k] = static_cast<std::uint8_t>(
            static_cast<int>((1.0f - m_phase) * m_fieldA[k] + m_phase * m_fieldB[k]));
    }
    UploadField(m_blended.data());
}

// ---------------------------------------------------------------------------
// Vandrel

namespace {

// Every vandrel texture advances the same clock and phase, so they share
// one three-step rhythm.
float g_vandrelClock = 0.0f;
// Starts at -1 so that the first advance gives phase 0, the one that moves the blend and may step
// the grid.
int g_vandrelPhase = -1;

} // namespace

// With the last tick set to all ones, the unsigned difference is the tick plus one, so an interval
// of 1 is met even at tick 0.
VandrelTextureController::VandrelTextureController(CVorTextureBasic* owner)
    : TextureController(owner, static_cast<std::uint32_t>(-1))
{
}

void VandrelTextureController::ReadParameter(const char* line)
{
    if (ReadCommonParameter(line))
        return;
    ReadGridSides(line, "vandrelwidth", "vandrelheight", m_gridWidth, m_gridHeight);
}

void VandrelTextureController::Initialise()
{
    m_blend = 0.0f;
    RecordImageSize();
    SaveImageForDistortion();
    const auto cells = static_cast<std::size_t>(m_gridWidth) * m_gridHeight;
    m_next.assign(cells, 0.0f);
    m_current.assign(cells, 0.0f);
    m_previous.assign(cells, 0.0f);
    m_field.assign(TexelCount(), 0);
    // One ring about the grid's centre.
    for (int i = 0; i < m_gridHeight; ++i) {
        for (int j = 0; j < m_gridWidth; ++j) {
            // The column and row are mapped to -1 up to just under 1, with the centre cell of an
            // even grid at 0. The height is 0 at the centre, 127 halfway out, 0 again at distance
            // 1 and about -122 at the corner.
            const float p = static_cast<float>(j) / static_cast<float>(m_gridWidth) * 2.0f - 1.0f;
            const float q = static_cast<float>(i) / static_cast<float>(m_gridHeight) * 2.0f - 1.0f;
            m_current[static_cast<std::size_t>(i) * m_gridWidth + j] =
                std::sin((1.0f - std::sqrt(p * p + q * q)) * kPi) * 127.0f;
        }
    }
    // Two steps replace the zero grid and the bare ring, so the first blend runs between two
    // states of the simulation.
    StepSimulation();
    StepSimulation();
}

void VandrelTextureController::StepSimulation()
{
    const int width = m_gridWidth;
    const int height = m_gridHeight;
    const int splashColumn = Zel::rand() % width;
    const int splashRow = Zel::rand() % height;
    const Neighbours rows = WrappingNeighbours(height);
    const Neighbours columns = WrappingNeighbours(width);
    for (int i = 0; i < height; ++i) {
        const auto [up, row, down] = RowAt(m_current, rows, i, width);
        for (int j = 0; j < width; ++j) {
            const std::size_t cell = static_cast<std::size_t>(i) * width + j;
            // Half the sum of the four edge neighbours less the cell's value two states back is a
            // wave step without damping. Values are kept about zero here; 127 is added only when
            // the field is made.
            float v = 0.5f * (row[columns.before[j]] + row[columns.after[j]] + up[j] + down[j]) - m_previous[cell];
            // One random cell a step is moved by -128 to 127; the strength is drawn only when that
            // cell is reached.
            if (i == splashRow && j == splashColumn)
                v += static_cast<float>(Zel::rand() % 256 - 128);
            // Clamped in the stored range of 0 to 255 and moved back, so the grid holds -127 to
            // 128.
            m_next[cell] = std::clamp(v + 127.0f, 0.0f, 255.0f) - 127.0f;
        }
    }
    // previous becomes current and current next; the old previous is the
    // next step's scratch.
    m_previous.swap(m_current);
    // Must follow the swap above: in the other order the newest state would end up as the previous
    // one.
    m_current.swap(m_next);
}

// Fills the field for the rows from firstRow up to but not including endRow, mixing the last two
// grids by m_blend. At 0 the older grid shows and at 1 the newer, which is how a few simulation
// steps a second still give smooth motion.
void VandrelTextureController::ResampleRows(int firstRow, int endRow)
{
    const std::vector<Tap> rows = ResampleTaps(Height(), m_gridHeight);
    const std::vector<Tap> columns = ResampleTaps(Width(), m_gridWidth);
    for (int i = firstRow; i < endRow; ++i) {
        std::uint8_t* out = m_field.data() + static_cast<std::size_t>(i) * Width();
        for (const Tap& column : columns) {
            const float before = Bilinear(m_previous, m_gridWidth, rows[i], column);
            const float now = Bilinear(m_current, m_gridWidth, rows[i], column);
            *out++ = FieldByte(before * (1.0f - m_blend) + now * m_blend + 127.0f);
        }
    }
}

void VandrelTextureController::Update()
{
    g_vandrelClock += FrameTime();
    if (!(g_vandrelClock > kVandrelInterval))
        return;
    // Only the part below one interval is kept, so a long frame leads to one step and not several
    // in a row.
    g_vandrelClock = std::fmod(g_vandrelClock, kVandrelInterval);
    if (!TakeTick())
        return;
    // Moves on before the readiness test, so a texture that is not ready does not hold up the
    // shared phase.
    g_vandrelPhase = (g_vandrelPhase + 1) % 3;
    if (!IsReady())
        return;
    switch (g_vandrelPhase) {
    case 0: {
        // The blend grows in this phase alone, by the time of the present frame.
        m_blend += FrameTime() * Speed() * kVandrelBlendRate;
        if (!std::isfinite(m_blend))
            m_blend = 0.0f;
        if (m_blend > 1.0f) {
            StepSimulation();
            // Brings the blend back to at most 1 whatever its size: 1.3 becomes 0.3 and 2.5
            // becomes 0.5. The grid still moves by one step only.
            m_blend -= std::ceil(m_blend - 1.0f);
        }
        // The work is spread over three phases: upper rows, lower rows, upload. Phases 1 and 2
        // change neither blend nor grids. With an odd height both halves use the same rounded
        // middle, so no row is missed.
        ResampleRows(0, Height() / 2);
        break;
    }
    case 1:
        ResampleRows(Height() / 2, Height());
        break;
    default:
        // A bump map's heights are the field itself.
        if (GetOwner()->IsBumpMap() && BytesPerPixel() == 1)
            UploadImage(m_field.data(), m_field.size());
        else
            UploadField(m_field.data());
        break;
    }
}

// ---------------------------------------------------------------------------
// Flipbook

void CycleTIDTextureController::ReadParameter(const char* line)
{
    // Tested before the common keywords, since a list read there may replace the line.
    if (const char* value = MatchKeyword(line, "fps"))
        ParseFloat(value, m_framesPerSecond);
    ReadCommonParameter(line);
}

void CycleTIDTextureController::Update()
{
    if (!TakeTick())
        return;
    // The frames are the cells of the texture's grid, counted across and down.
    const int frames = GetOwner()->GetNumX() * GetOwner()->GetNumY();
    // A rate of zero, a negative one or NaN holds the present frame, and the division below needs
    // a positive rate.
    if (frames < 1 || !(m_framesPerSecond > 0.0f))
        return;
    // Whole frame periods step the index; the rest of the time carries
    // over, so the frames keep to the rate whatever the frame time.
    const float period = 1.0f / m_framesPerSecond;
    m_elapsed += FrameTime();
    if (!(m_elapsed >= period))
        return;
    // At 10 frames a second, 0.25 s elapsed gives two steps and leaves 0.05 s for the next call.
    const std::int32_t steps = SaturatingInt32(m_elapsed / period);
    m_elapsed = std::fmod(m_elapsed, period);
    // Taking the remainder of steps first keeps the sum small even when steps is huge. From frame
    // 5 of 8, four steps lead to frame 1.
    m_frameIndex = static_cast<int>((m_frameIndex + steps % frames) % frames);
    GetOwner()->SelectFrame(m_frameIndex);
}

// ---------------------------------------------------------------------------
// Random noise

void RandomTextureController::Initialise()
{
    RecordImageSize();
    SaveImageForDistortion();
    m_field.assign(TexelCount(), 0);
}

void RandomTextureController::Update()
{
    // The size test skips the update while the buffer does not match the recorded texel count, as
    // UploadField reads one field byte for each texel.
    if (!TakeTick() || !IsReady() || m_field.size() != TexelCount())
        return;
    for (std::uint8_t& value : m_field)
        value = static_cast<std::uint8_t>(Zel::rand());
    UploadField(m_field.data());
}

// ---------------------------------------------------------------------------
// Rings

void RingDistortTextureController::Initialise()
{
    m_phase = 0.0f;
    RecordImageSize();
    // The rings are four bytes a texel: a texture of fewer keeps its image.
    if (BytesPerPixel() == 4)
        m_image.assign(ImageLength(), 0);
    else
        m_image.clear();
}

void RingDistortTextureController::Update()
{
    // An empty image marks a texture without four-byte texels, so those stop here and are never
    // overwritten.
    if (!TakeTick() || !IsReady() || m_image.empty() || m_image.size() != ImageLength())
        return;
    const int width = Width();
    std::uint8_t* texel = m_image.data();
    for (int i = 0; i < Height(); ++i) {
        // Both offsets from the centre are in widths.
        const float dy = static_cast<float>(i + 1) / static_cast<float>(width) - 0.5f;
        for (int j = 0; j < width; ++j, texel += 4) {
            const float dx = static_cast<float>(j + 1) / static_cast<float>(width) - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a =
                kRingAmplitude * FastCos(r * kRingSpatialFrequency + m_phase * kRingTemporalFrequency) + 0.5f;
            // The wave swings a between about 0.47 and 0.53, so the byte runs from about 119 to
            // 135 around a middle of 127.
            const auto c = static_cast<std::uint8_t>(std::clamp(static_cast<int>(a * 255.0f), 0, 255));
            texel[0] = texel[1] = c;
            texel[2] = texel[3] = 255;
        }
    }
    UploadImage(m_image.data(), m_image.size());
    m_phase += kRingPhaseSpeed * FrameTime();
    // Wrapping keeps the phase small, so that adding a short frame time to it does not lose
    // precision.
    if (m_phase > kTwoPi)
        m_phase = std::fmod(m_phase, kTwoPi);
}

// ---------------------------------------------------------------------------
// Making controllers

namespace {

// Gives every kind a factory of the same signature, so that plain function pointers can stand in
// one table. The kind has to be constructible from the owner alone.
template <class Kind>
std::unique_ptr<TextureController> Make(CVorTextureBasic* owner)
{
    return std::make_unique<Kind>(owner);
}

// One keyword and the factory that it selects; a new kind is added as one more table row.
struct ProcedureType {
    const char* word;
    std::unique_ptr<TextureController> (*make)(CVorTextureBasic*);
};

constexpr ProcedureType kProcedureTypes[] = {
    {"water", Make<WaterTextureController>},     {"life", Make<LifeTextureController>},
    {"perlin", Make<PerlinTextureController>},   {"vandrel", Make<VandrelTextureController>},
    {"wave", Make<WaveTextureController>},       {"cycle", Make<CycleTIDTextureController>},
    {"random", Make<RandomTextureController>},   {"ringtexdistort", Make<RingDistortTextureController>},
};

} // namespace

// Returns null for a null or unknown keyword; the comparison is exact, including case. The caller
// owns the controller, which goes on using the owner in its updates, so the texture has to outlive
// it. For kinds with pixel buffers, Initialise must run before Update.
std::unique_ptr<TextureController> CreateTextureController(const char* procedureType, CVorTextureBasic* owner)
{
    if (!procedureType)
        return nullptr;
    for (const ProcedureType& type : kProcedureTypes) {
        if (std::strcmp(procedureType, type.word) == 0)
            return type.make(owner);
    }
    return nullptr;
}
