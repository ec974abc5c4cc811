// Loading a binary model of 500 nodes and 30,000 vertices from its two files,
// beside the least any loader must do: reading the files' bytes, copying
// them once and uploading the vertex and index data once. The model's load
// (checks, conversion into its arena, the vertex and index data copied into
// buffer requests and sent to GL as its first draw sends them) should take
// at most 3 times as long.
// Runs on SDL's offscreen driver so that the uploads reach real GL buffers; a
// machine without an OpenGL ES 2.0 context fails the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchmarkSupport.h"
#include "GLBenchmarkContext.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/DataFolder.h"
#include "render/device/GLRender.h"
#include "render/device/RequestPool.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"

namespace {

constexpr const char* kFolder = "{kTemporaryFolderType}\\zel-bench-models";
constexpr int kMeshNodes = 499;
// Each mesh is a grid of vertices this many wide; the first one is twice as
// long as the others, which brings the total to 30,000.
constexpr int kGridWidth = 6;
constexpr int kGridLength = 10;

DataTools::ModelNodeSpec GridMesh(int index, int length)
{
    DataTools::ModelNodeSpec mesh;
    mesh.type = DataTools::kModelNodeTriMesh;
    mesh.name = "patch" + std::to_string(index);
    mesh.texture0 = "bench_tex";
    mesh.position = {static_cast<float>(index % 25) * 6.0f, static_cast<float>(index / 25) * 10.0f, 0.0f};
    for (int y = 0; y < length; ++y)
        for (int x = 0; x < kGridWidth; ++x) {
            DataTools::ModelVertex vertex;
            vertex.position = {static_cast<float>(x), static_cast<float>(y), 0.0f};
            vertex.uv = {static_cast<float>(x) / kGridWidth, static_cast<float>(y) / static_cast<float>(length)};
            mesh.vertices.push_back(vertex);
        }
    for (int y = 0; y + 1 < length; ++y)
        for (int x = 0; x + 1 < kGridWidth; ++x) {
            const auto corner = static_cast<std::int16_t>(y * kGridWidth + x);
            mesh.faces.push_back({corner, static_cast<std::int16_t>(corner + 1),
                                  static_cast<std::int16_t>(corner + kGridWidth + 1)});
            mesh.faces.push_back({corner, static_cast<std::int16_t>(corner + kGridWidth + 1),
                                  static_cast<std::int16_t>(corner + kGridWidth)});
        }
    return mesh;
}

// The model's two files in the benchmark folder, written once.
class ModelFiles {
public:
    ModelFiles() : m_folder(kFolder)
    {
        DataTools::ModelSpec model;
        model.name = "bench_model";
        model.nodes.emplace_back();
        model.nodes[0].name = "bench_model";
        for (int i = 0; i < kMeshNodes; ++i) {
            model.nodes.push_back(GridMesh(i, i == 0 ? 2 * kGridLength : kGridLength));
            model.nodes[0].children.push_back(i + 1);
            m_vertices += static_cast<int>(model.nodes.back().vertices.size());
            m_indexBytes += model.nodes.back().faces.size() * 3 * sizeof(std::uint16_t);
        }
        const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(model);
        std::string error;
        m_model = (m_folder.Path() / "bench_model.mdl").string();
        m_vertexData = (m_folder.Path() / "bench_model.mdx").string();
        DataTools::WriteDataFile(m_model, files.mdl, &error);
        DataTools::WriteDataFile(m_vertexData, files.mdx, &error);
    }

    const std::string& ModelPath() const { return m_model; }
    const std::string& VertexDataPath() const { return m_vertexData; }
    int VertexCount() const { return m_vertices; }
    std::size_t IndexBytes() const { return m_indexBytes; }

private:
    Bench::BenchFolder m_folder;
    std::string m_model;
    std::string m_vertexData;
    int m_vertices = 0;
    std::size_t m_indexBytes = 0;
};

const ModelFiles& Files()
{
    static const ModelFiles files;
    return files;
}

std::vector<char> ReadWhole(const std::string& path)
{
    std::vector<char> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<std::size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

// One GL buffer of the bytes, made, filled and let go.
void UploadOnce(GLenum target, const char* bytes, std::size_t size)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(size), bytes, GL_DYNAMIC_DRAW);
    glBindBuffer(target, 0);
    glDeleteBuffers(1, &buffer);
}

void BM_ReadAndCopyBytes(benchmark::State& state)
{
    if (!Bench::EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    const ModelFiles& files = Files();
    for (auto _ : state) {
        const std::vector<char> model = ReadWhole(files.ModelPath());
        const std::vector<char> vertexData = ReadWhole(files.VertexDataPath());
        std::vector<char> copy(model.size() + vertexData.size());
        std::memcpy(copy.data(), model.data(), model.size());
        std::memcpy(copy.data() + model.size(), vertexData.data(), vertexData.size());
        UploadOnce(GL_ARRAY_BUFFER, copy.data() + model.size(), vertexData.size());
        UploadOnce(GL_ELEMENT_ARRAY_BUFFER, copy.data(), std::min(files.IndexBytes(), model.size()));
        benchmark::DoNotOptimize(copy.data());
    }
}

// What the model's first draw does with its requests: each one's copy is
// sent to its GL buffer.
void UploadRequests(const Model& model)
{
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    for (const std::int32_t handle : model.bufferHandles) {
        if (handle == model.vertexBuffer)
            benchmark::DoNotOptimize(pool->GetArrayBuffer(handle));
        else
            benchmark::DoNotOptimize(pool->BindIndexBuffer(handle));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
BENCHMARK(BM_ReadAndCopyBytes);

void BM_LoadBinaryModel(benchmark::State& state)
{
    if (!Bench::EnsureGLContext()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    const ModelFiles& files = Files();
    state.counters["vertices"] = files.VertexCount();
    for (auto _ : state) {
        Model* model = LoadModelFromFiles(std::fopen(files.ModelPath().c_str(), "rb"),
                                          std::fopen(files.VertexDataPath().c_str(), "rb"));
        if (model == nullptr) {
            state.SkipWithError("the model did not load");
            return;
        }
        UploadRequests(*model);
        model->AddReference();
        model->ReleaseReference();
    }
}
BENCHMARK(BM_LoadBinaryModel);

} // namespace

[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"loading a 500-node, 30,000-vertex binary model within 3x of reading its bytes, copying them once and "
     "uploading its vertex and index data once",
     Bench::TimeWithin("BM_ReadAndCopyBytes", "BM_LoadBinaryModel", 3.0)},
});

ZEL_BENCHMARK_MAIN()
