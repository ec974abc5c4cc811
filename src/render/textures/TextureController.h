// Procedural animation of a texture's image. A texture whose texture info
// names a "proceduretype" owns one controller of that kind; the controller
// reads its parameters from the texture's info lines, is set up once the
// image is loaded and uploaded, and is updated whenever the texture is bound
// (at most once a service tick), uploading a new image over the texture's GL
// image in place.
//
// Most kinds compute a field of one byte a texel and turn it into texels
// either through per-channel scales and translations (ApplyChannels) or, with
// "distort" on, as offsets into the copy of the loaded image (Distort).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CVorTextureBasic;

// The bytes of the one distortion output buffer all controllers share: the
// largest image a controller distorts.
inline constexpr std::size_t kDistortionBufferSize = 262144;
// The largest side of the water and vandrel simulation grids.
inline constexpr int kMaxControllerGridSide = 256;

class TextureController {
public:
    explicit TextureController(CVorTextureBasic* owner, std::uint32_t lastTick = 0);
    virtual ~TextureController() = default;
    TextureController(const TextureController&) = delete;
    TextureController& operator=(const TextureController&) = delete;

    // Advances the animation and uploads the new image.
    virtual void Update() = 0;
    // Runs after the owner's uncompressed image is loaded and uploaded, again
    // after each reload; it replaces whatever it made before.
    virtual void Initialise() {}
    // Offered every texture-info line of the owner.
    virtual void ReadParameter(const char* line);
    // The field's texels taken from the saved image, each moved by its field
    // value: the shared distortion buffer, or null when the image cannot be
    // distorted (see CanDistort).
    virtual const std::uint8_t* Distort(const std::uint8_t* field);
    // Keeps a copy of the owner's loaded pixels for the distortion.
    virtual void SaveOriginalImage();

    // The field (a byte a texel) mapped through the channel scales and
    // translations into output, or into the controller's own channel image
    // when output is null; answers the image written.
    std::uint8_t* ApplyChannels(const std::uint8_t* field, std::uint8_t* output = nullptr);

    CVorTextureBasic* GetOwner() const { return m_owner; }

protected:
    // The keywords every kind reads: true when the line was a list keyword,
    // whose elements were read from the lines after it (the line itself may
    // be gone).
    bool ReadCommonParameter(const char* line);
    // Records the service tick, when at least interval ticks have passed
    // since the last update: false otherwise.
    bool TakeTick(std::uint32_t interval = 1);
    // Set by Initialise: the owner's image size the buffers were made for.
    void RecordImageSize();
    // The buffers fit the owner's image and the owner has a GL image to
    // replace.
    bool IsReady() const;
    // The distortion applies: on, with a saved image of power-of-two sides
    // that fits the distortion buffer. Otherwise fields go through the
    // channel mapping.
    bool CanDistort() const;
    // The common last step: the field distorted or mapped, then uploaded.
    void UploadField(const std::uint8_t* field);
    // Replaces the owner's GL image with these texels.
    void UploadImage(const std::uint8_t* image, std::size_t length);
    // Saves the loaded image when the distortion is on.
    void SaveImageForDistortion();
    // The frame time step, 0 when it is not a finite positive number.
    static float FrameTime();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BytesPerPixel() const { return m_bytesPerPixel; }
    std::size_t TexelCount() const { return static_cast<std::size_t>(m_width) * m_height; }
    std::size_t ImageLength() const { return TexelCount() * m_bytesPerPixel; }

    float Speed() const { return m_speed; }
    bool DistortOn() const { return m_distort != 0; }

private:
    CVorTextureBasic* m_owner;
    std::uint32_t m_lastTick;
    std::int32_t m_distort = 0;
    std::int32_t m_distortByAngle = 1;
    float m_distortionAmplitude = 5.0f;
    float m_speed = 1.0f;
    std::vector<float> m_channelScales;
    std::vector<float> m_channelTranslations;
    std::vector<std::uint8_t> m_savedImage;
    std::vector<std::uint8_t> m_channelImage;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerPixel = 0;
};

// Rippling water: a small height grid simulated every second tick, resampled
// to the texture and smoothed.
class WaterTextureController : public TextureController {
public:
    using TextureController::TextureController;
    void Update() override;
    void Initialise() override;
    void ReadParameter(const char* line) override;

    int GetGridWidth() const { return m_gridWidth; }
    int GetGridHeight() const { return m_gridHeight; }

private:
    void Simulate(float dt);
    void Resample();
    void Smooth();

    int m_gridWidth = 31;
    int m_gridHeight = 31;
    std::vector<float> m_heights;
    std::vector<float> m_next;
    std::vector<float> m_velocities;
    float m_forceAngle = 0.0f;
    float m_directionAngle = 0.0f;
    float m_forceCycleSpeed = 57.29578f;
    float m_angleCycleSpeed = 2.864789f;
    std::vector<std::uint8_t> m_field;
    std::vector<std::uint8_t> m_smoothed;
    int m_parity = 0;
};

// Waves: a damped wave equation over the whole texture.
class WaveTextureController : public TextureController {
public:
    using TextureController::TextureController;
    void Update() override;
    void Initialise() override;

private:
    std::vector<float> m_current;
    std::vector<float> m_previous;
    std::vector<std::uint8_t> m_field;
};

// The game of life on the texture's texels, a generation every five ticks.
class LifeTextureController : public TextureController {
public:
    using TextureController::TextureController;
    void Update() override;
    void Initialise() override;

private:
    std::vector<std::uint8_t> m_cells;
    std::vector<std::uint8_t> m_alive;
};

// Drifting noise: two noise fields blended, a new one every quarter second.
class PerlinTextureController : public TextureController {
public:
    using TextureController::TextureController;
    void Update() override;
    void Initialise() override;
    // Fills width x height bytes with octaves of interpolated random grids.
    virtual void GenerateNoise(std::uint8_t* field, int width, int height);

private:
    std::vector<std::uint8_t> m_fieldA;
    std::vector<std::uint8_t> m_fieldB;
    std::vector<std::uint8_t> m_blended;
    float m_phase = 0.0f;
};

// A radial wave grid: a coarse simulation stepped now and then, blended
// between its last two states and resampled half the texture at a time.
class VandrelTextureController : public TextureController {
public:
    explicit VandrelTextureController(CVorTextureBasic* owner);
    void Update() override;
    void Initialise() override;
    void ReadParameter(const char* line) override;
    // One step of the grid with a random splash.
    virtual void StepSimulation();

    int GetGridWidth() const { return m_gridWidth; }
    int GetGridHeight() const { return m_gridHeight; }

private:
    void ResampleRows(int firstRow, int endRow);

    int m_gridWidth = 15;
    int m_gridHeight = 15;
    std::vector<float> m_next;
    std::vector<float> m_current;
    std::vector<float> m_previous;
    float m_blend = 0.0f;
    std::vector<std::uint8_t> m_field;
};

// A flipbook: steps through the texture's sub-images at "fps".
class CycleTIDTextureController : public TextureController {
public:
    using TextureController::TextureController;
    void Update() override;
    void ReadParameter(const char* line) override;

    int GetFrameIndex() const { return m_frameIndex; }

private:
    float m_framesPerSecond = 1.0f;
    int m_frameIndex = 0;
    float m_elapsed = 0.0f;
};

// Random noise, new every tick.
class RandomTextureController : public TextureController {
public:
    using TextureController::TextureController;
    void Update() override;
    void Initialise() override;

private:
    std::vector<std::uint8_t> m_field;
    std::vector<std::uint8_t> m_image;
};

// Rings rippling out from the texture's centre.
class RingDistortTextureController : public TextureController {
public:
    using TextureController::TextureController;
    void Update() override;
    void Initialise() override;

private:
    std::vector<std::uint8_t> m_image;
    float m_phase = 0.0f;
};

// The controller a "proceduretype" word names (compared with case), or null
// for a word that names none.
std::unique_ptr<TextureController> CreateTextureController(const char* procedureType, CVorTextureBasic* owner);
