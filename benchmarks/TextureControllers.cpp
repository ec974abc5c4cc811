// Texture controller updates of a 256 x 256 RGBA texture beside the least
// work of their kind: a life generation beside a 3 x 3 box filter of the
// image, a water step beside a bilinear resize of its 31 x 31 grid, each
// followed by the same in-place upload of the texture. An update should take
// at most three times as long. Runs on SDL's offscreen driver; a machine
// without an OpenGL ES 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "platform/WinRuntime.h"
#include "render/scene/Scene.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureLoading.h"

namespace {

constexpr int kSide = 256;
constexpr int kGridSide = 31;
// 256 * 256 * 4 = 262,144 bytes; the cast comes first so that the whole product is computed as
// std::size_t.
constexpr std::size_t kImageBytes = static_cast<std::size_t>(kSide) * kSide * 4;

// Stands in for the TGA reader and gives every name the same image. The array is handed to the
// caller and not kept here.
std::uint8_t* ServeImage(const char*, int* width, int* height, int* bytesPerPixel)
{
    *width = *height = kSide;
    *bytesPerPixel = 4;
    auto* pixels = new std::uint8_t[kImageBytes];
    // Keeping the low byte makes the pattern repeat every 256 bytes: byte 20 holds 260 - 256 = 4.
    // A row is 1,024 bytes, so all rows are alike.
    for (std::size_t i = 0; i < kImageBytes; ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 13);
    return pixels;
}

// A loaded 256 x 256 RGBA texture of one level with the controller the
// procedure type names, set up.
class ControlledTexture {
public:
    // The hook is replaced only while this texture is loaded, then put back. Both TXI lines go in
    // before the cache is serviced, so the load already sees the single level and the controller
    // type.
    explicit ControlledTexture(const char* name, const char* procedureType)
    {
        OpenTGAFunction saved = OpenTGAHook;
        OpenTGAHook = ServeImage;
        m_held.Set(CVorTexture::Acquire(name));
        CVorTexture::ApplyTXILine(m_held.Get(), "mipmap 0");
        CVorTexture::ApplyTXILine(m_held.Get(), procedureType);
        ServiceTextureCache();
        OpenTGAHook = saved;
    }
    // The pointer is copied out first because Clear empties the holder, and the hold is dropped
    // before the release, which is meant for textures nobody uses.
    ~ControlledTexture()
    {
        CVorTexture* texture = m_held.Get();
        m_held.Clear();
        CVorTexture::ReleaseIfUnused(texture);
    }
    // A copy would run the same release a second time for one texture.
    ControlledTexture(const ControlledTexture&) = delete;
    ControlledTexture& operator=(const ControlledTexture&) = delete;

    CVorTexture* Get() const { return m_held.Get(); }
    // Follows the loaded texture's data without checks, so it is for use after a successful load.
    // The pointer is borrowed and stays owned by that data.
    TextureController* Controller() const { return m_held->Resolve()->GetData()->controller.get(); }
    // The texture id is tested first, so Controller() is not reached for a texture that was never
    // uploaded.
    bool Uploaded() const { return CVorTexture::GetGLTextureId(m_held.Get()) != 0 && Controller() != nullptr; }

private:
    SafePointer<CVorTexture> m_held;
};

// Reseeds the generator and fixes the time step for each run, so runs start from the same random
// sequence. On false the run is already marked as failed, and the caller must return before it
// creates a texture.
bool Prepare(benchmark::State& state)
{
    if (!Bench::EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return false;
    }
    Zel::srand(1);
    SetFrameTimeStep(1.0f / 30.0f);
    return true;
}

void BM_BoxFilterAndUpload(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    // Has the same type as the texture of the life benchmark, but its controller is never updated
    // in the timed loop, so only the filter and the upload are measured.
    const ControlledTexture texture("bench_box", "proceduretype life");
    std::vector<std::uint8_t> image(kImageBytes);
    for (std::uint8_t& byte : image)
        byte = static_cast<std::uint8_t>(Zel::rand());
    std::vector<std::uint8_t> filtered(kImageBytes);
    for (auto _ : state) {
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                for (int channel = 0; channel < 4; ++channel) {
                    int sum = 0;
                    for (int dy = -1; dy <= 1; ++dy) {
                        // Wraps at the edges: row 0 with dy -1 gives 255, and row 255 with dy 1
                        // gives 0. Without the added kSide the remainder of -1 would stay -1 and
                        // index before the image.
                        const int y = (row + dy + kSide) % kSide;
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int x = (column + dx + kSide) % kSide;
                            sum += image[(static_cast<std::size_t>(y) * kSide + x) * 4 + channel];
                        }
                    }
                    // Nine bytes sum to at most 2,295, and 2,295 / 9 = 255, so the cast loses
                    // nothing. The result goes to a second buffer because later pixels still need
                    // the unfiltered neighbours.
                    filtered[(static_cast<std::size_t>(row) * kSide + column) * 4 + channel] =
                        static_cast<std::uint8_t>(sum / 9);
                }
            }
        }
        texture.Get()->Upload(true, filtered.data(), filtered.size());
        // Waits until GL has carried out the upload, so its cost falls inside the iteration that
        // asked for it.
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_BoxFilterAndUpload)->Unit(benchmark::kMicrosecond);

void BM_LifeUpdate(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    const ControlledTexture texture("bench_life", "proceduretype life");
    // The loop calls the controller directly, so a texture without one has to end the run here.
    if (!texture.Uploaded()) {
        state.SkipWithError("the texture did not load");
        return;
    }
    for (auto _ : state) {
        // A generation every five service ticks.
        for (int tick = 0; tick < 5; ++tick)
            ServiceTextureCache();
        // One update after the five ticks; the ticks themselves are part of the measured time.
        texture.Controller()->Update();
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_LifeUpdate)->Unit(benchmark::kMicrosecond);

void BM_GridResizeAndUpload(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    const ControlledTexture texture("bench_resize", "proceduretype water");
    std::vector<float> grid(static_cast<std::size_t>(kGridSide) * kGridSide);
    for (float& height : grid)
        height = static_cast<float>(40 + Zel::rand() % 176);
    std::vector<std::uint8_t> image(kImageBytes);
    for (auto _ : state) {
        std::uint8_t* out = image.data();
        for (int row = 0; row < kSide; ++row) {
            // Maps 256 rows onto 31 grid rows. Row 100 falls at 12.11, between grid rows 12 and 13
            // with weight 0.11; row 255 falls at 30.88, where the second grid row wraps from 31 to
            // 0.
            const float y = static_cast<float>(row) * kGridSide / kSide;
            const int y0 = static_cast<int>(y);
            const int y1 = (y0 + 1) % kGridSide;
            const float ty = y - static_cast<float>(y0);
            for (int column = 0; column < kSide; ++column) {
                const float x = static_cast<float>(column) * kGridSide / kSide;
                const int x0 = static_cast<int>(x);
                const int x1 = (x0 + 1) % kGridSide;
                const float tx = x - static_cast<float>(x0);
                const float top = (1.0f - tx) * grid[y0 * kGridSide + x0] + tx * grid[y0 * kGridSide + x1];
                const float bottom = (1.0f - tx) * grid[y1 * kGridSide + x0] + tx * grid[y1 * kGridSide + x1];
                const auto value = static_cast<std::uint8_t>((1.0f - ty) * top + ty * bottom);
                // The one height fills all four channels, alpha included.
                out[0] = out[1] = out[2] = out[3] = value;
                out += 4;
            }
        }
        texture.Get()->Upload(true, image.data(), image.size());
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_GridResizeAndUpload)->Unit(benchmark::kMicrosecond);

void BM_WaterUpdate(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    const ControlledTexture texture("bench_water", "proceduretype water");
    if (!texture.Uploaded()) {
        state.SkipWithError("the texture did not load");
        return;
    }
    for (auto _ : state) {
        // The water moves on every second tick: one of the two updates.
        for (int tick = 0; tick < 2; ++tick) {
            // Each tick is followed by its own update, so an iteration holds one update that moves
            // the water and one that does not, set against a single resize and upload in the
            // reference.
            ServiceTextureCache();
            texture.Controller()->Update();
        }
        OpenGLES::GLES2().Finish();
    }
}
BENCHMARK(BM_WaterUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

// Each update is paired with the reference that uploads an image of the same size. A 200
// microsecond box filter would allow the life update 600.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"a life update of a 256 x 256 RGBA texture within 3x of a 3 x 3 box filter plus upload of that image",
     Bench::TimeWithin("BM_BoxFilterAndUpload", "BM_LifeUpdate", 3.0)},
    {"a water update of a 256 x 256 RGBA texture within 3x of a bilinear resize of its grid plus upload",
     Bench::TimeWithin("BM_GridResizeAndUpload", "BM_WaterUpdate", 3.0)},
});

ZEL_BENCHMARK_MAIN()
