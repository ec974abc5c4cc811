// Servicing 500 queued 128 x 128 textures (read through the resource-backed
// providers from loose TGA files, uploaded, their pixels let go) beside the
// least any loader must do: reading each image with the TGA resource and one
// glTexImage2D. The service should take at most twice as long. Runs on SDL's
// offscreen driver; a machine without an OpenGL ES 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "datatools/DataFolder.h"
#include "datatools/ImageBuilder.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResHelper.h"
#include "resources/CResTGA.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-textures";
constexpr int kTextures = 500;
constexpr int kSide = 128;

std::string NameOf(int index)
{
    return "bench_tex" + std::to_string(index);
}

// 500 loose TGA files of 32 bits in a folder the resource manager reads,
// with the providers installed over it.
class TextureFiles {
public:
    TextureFiles() : m_folder(kFolder), m_manager(std::make_unique<CExoResourceManager>(256 * 1024 * 1024))
    {
        DataTools::TgaImage image;
        image.width = kSide;
        image.height = kSide;
        image.depth = 32;
        image.imageData.resize(static_cast<std::size_t>(kSide) * kSide * 4);
        for (std::size_t i = 0; i < image.imageData.size(); ++i)
            image.imageData[i] = static_cast<char>(i * 7);
        const std::string bytes = DataTools::BuildTga(image);
        std::string error;
        for (int index = 0; index < kTextures; ++index)
            DataTools::WriteDataFile(m_folder.Path() / (NameOf(index) + ".tga"), bytes, &error);
        SetExoResourceManager(m_manager.get());
        m_manager->AddDirectorySource(CExoText(Bench::kAlias) + ":");
        InstallResourceProviders();
    }

private:
    Bench::BenchFolder m_folder;
    std::unique_ptr<CExoResourceManager> m_manager;
};

const TextureFiles& Files()
{
    static const TextureFiles files;
    return files;
}

void BM_ReadTGAsAndUploadEach(benchmark::State& state)
{
    if (!Bench::EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    Files();
    std::vector<GLuint> names(kTextures);
    glGenTextures(kTextures, names.data());
    for (auto _ : state) {
        for (int index = 0; index < kTextures; ++index) {
            CResHelper<CResTGA, CResTGA::kResourceType> holder;
            holder.SetResName(CResName(NameOf(index).c_str()));
            CResTGA* image = holder.GetRes();
            if (!image->Pin()) {
                state.SkipWithError("an image did not read");
                return;
            }
            glBindTexture(GL_TEXTURE_2D, names[index]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->GetPixels());
            image->Unpin();
        }
        OpenGLES::GLES2().Finish();
    }
    glDeleteTextures(kTextures, names.data());
}
BENCHMARK(BM_ReadTGAsAndUploadEach)->Unit(benchmark::kMillisecond);

void BM_ServiceQueuedTextures(benchmark::State& state)
{
    if (!Bench::EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    Files();
    std::vector<SafePointer<CVorTexture>> held(kTextures);
    for (int index = 0; index < kTextures; ++index) {
        held[index].Set(CVorTexture::Acquire(NameOf(index).c_str()));
        // One level, as the reference uploads.
        CVorTexture::ApplyTXILine(held[index].Get(), "mipmap 0");
    }
    for (auto _ : state) {
        state.PauseTiming();
        UnloadAllTextures();
        state.ResumeTiming();
        ServiceTextureCache();
        OpenGLES::GLES2().Finish();
    }
    if (CVorTexture::GetGLTextureId(held[0].Get()) == 0)
        state.SkipWithError("the textures did not upload");
    for (SafePointer<CVorTexture>& pointer : held) {
        CVorTexture* texture = pointer.Get();
        pointer.Clear();
        CVorTexture::ReleaseIfUnused(texture);
    }
}
BENCHMARK(BM_ServiceQueuedTextures)->Unit(benchmark::kMillisecond);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"servicing 500 queued 128 x 128 TGA textures within 2x of reading each with the TGA resource and one "
     "glTexImage2D",
     Bench::TimeWithin("BM_ReadTGAsAndUploadEach", "BM_ServiceQueuedTextures", 2.0)},
});

ZEL_BENCHMARK_MAIN()
