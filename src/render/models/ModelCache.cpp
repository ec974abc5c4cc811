#include "render/models/ModelCache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "render/models/BinaryModel.h"
#include "render/models/Model.h"
#include "render/models/TextModelReader.h"
#include "exobase/TextStream.h"
#include "render/textures/ResourceProviders.h"
#include "resources/CResMDL.h"
#include "resources/CResMDX.h"
#include "resources/CResName.h"

namespace {

constexpr std::size_t kFormMarkerSize = 4;

std::vector<Model*>& CachedModels()
{
    static std::vector<Model*> models = [] {
        std::vector<Model*> list;
        list.reserve(8);
        return list;
    }();
    return models;
}

// The names of the models being read, outermost first: a supermodel that
// names one of them would be read forever.
std::vector<std::string>& ModelsInProgress()
{
    static std::vector<std::string> names;
    return names;
}

bool IsNoModelName(const char* name)
{
    return name == nullptr || name[0] == '\0' || _stricmp(name, "NULL") == 0;
}

bool IsInProgress(const char* name)
{
    const auto& names = ModelsInProgress();
    return std::any_of(names.begin(), names.end(),
                       [name](const std::string& entry) { return _stricmp(entry.c_str(), name) == 0; });
}

// Keeps a name on the in-progress list while a model is read.
class InProgressName {
public:
    explicit InProgressName(const char* name) { ModelsInProgress().emplace_back(name); }
    ~InProgressName() { ModelsInProgress().pop_back(); }
    InProgressName(const InProgressName&) = delete;
    InProgressName& operator=(const InProgressName&) = delete;
};

void LogNamesDiffer(const char* ownName, const char* requestedName)
{
    if (std::FILE* log = Zel::fopen(kModelErrorLogFileName, "w")) {
        std::fprintf(log, "Names Differ: %s %s", ownName, requestedName);
        std::fclose(log);
    }
}

// Every byte of a file the loader owns, which it then closes: in one read
// into a buffer of the length the file tells, else chunk by chunk. Only a
// file that turns out longer than it told grows the buffer.
struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

FileBytes ReadAndCloseFile(std::FILE* file)
{
    FileBytes bytes;
    if (file == nullptr)
        return bytes;
    std::size_t capacity = 0;
    const long length = Zel::GetFileLength(file);
    if (length > 0) {
        capacity = static_cast<std::size_t>(length);
        bytes.data = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    }
    for (;;) {
        if (bytes.size == capacity) {
            // The buffer is full: the end of the file ends the read, else a
            // byte past the length it told (or without one) needs room.
            const int next = std::fgetc(file);
            if (next == EOF)
                break;
            capacity = std::max<std::size_t>(capacity * 2, 4096);
            auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
            if (bytes.size != 0)
                std::memcpy(grown.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(grown);
            bytes.data[bytes.size++] = static_cast<std::uint8_t>(next);
        }
        const std::size_t read = std::fread(bytes.data.get() + bytes.size, 1, capacity - bytes.size, file);
        if (read == 0)
            break;
        bytes.size += read;
    }
    std::fclose(file);
    return bytes;
}

// Reads the model from its bytes by the form its first byte gives. The text
// form is read by its line parsers, never run as console commands (a model in
// an override folder could run any command through them).
Model* ReadModelBytes(const char* source, const std::uint8_t* modelBytes, std::size_t modelSize,
                      const std::uint8_t* vertexBytes, std::size_t vertexSize)
{
    if (modelSize < kFormMarkerSize)
        return nullptr;
    if (modelBytes[0] == 0)
        return ReadBinaryModel(modelBytes, modelSize, vertexBytes, vertexSize, source);
    if (modelSize > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    TextStream* stream = PushTextMemoryStream(reinterpret_cast<const char*>(modelBytes), static_cast<int>(modelSize));
    Model* model = ReadTextModel(source);
    CloseTextStream(stream, 0);
    if (model != nullptr)
        AddModelToCache(model);
    return model;
}

// Binary search by name; an equal name ends the search, or, for an insertion
// point, goes on to the right.
std::size_t SearchCache(const char* name, bool insertion, bool& found)
{
    const auto& models = CachedModels();
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(models.size()) - 1;
    found = false;
    while (low <= high) {
        const std::ptrdiff_t middle = (low + high) / 2;
        const int order = _stricmp(name, models[static_cast<std::size_t>(middle)]->GetName());
        if (order == 0 && !insertion) {
            found = true;
            return static_cast<std::size_t>(middle);
        }
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return static_cast<std::size_t>(low);
}

} // namespace

bool IsPlainModelName(const char* name)
{
    constexpr std::size_t kLongestModelName = 31;
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > kLongestModelName)
        return false;
    if (std::strpbrk(name, "/\\:") != nullptr || std::strstr(name, "..") != nullptr)
        return false;
    return std::all_of(name, name + std::strlen(name),
                       [](char c) { return std::isprint(static_cast<unsigned char>(c)) != 0 && c != ' '; });
}

Model* FindCachedModel(const char* name)
{
    if (name == nullptr)
        return nullptr;
    bool found = false;
    const std::size_t index = SearchCache(name, false, found);
    return found ? CachedModels()[index] : nullptr;
}

void AddModelToCache(Model* model)
{
    bool found = false;
    const std::size_t index = SearchCache(model->GetName(), true, found);
    auto& models = CachedModels();
    models.insert(models.begin() + static_cast<std::ptrdiff_t>(index), model);
}

void RemoveModelFromCache(Model* model)
{
    auto& models = CachedModels();
    const auto found = std::find(models.rbegin(), models.rend(), model);
    if (found != models.rend())
        models.erase(std::next(found).base());
}

std::size_t GetCachedModelCount()
{
    return CachedModels().size();
}

Model* FindOrLoadModel(const char* name)
{
    if (IsNoModelName(name))
        return nullptr;
    if (Model* cached = FindCachedModel(name))
        return cached;
    if (IsInProgress(name))
        return nullptr;
    Model* model = nullptr;
    {
        const InProgressName reading(name);
        model = LoadModelFile(name);
    }
    if (model != nullptr && _stricmp(model->GetName(), name) != 0)
        LogNamesDiffer(model->GetName(), name);
    return model;
}

Model* FindSuperModel(const char* modelName, const char* superModelName)
{
    if (IsNoModelName(superModelName))
        return nullptr;
    if (_stricmp(superModelName, modelName) == 0 || IsInProgress(superModelName)) {
        const std::string message = std::string("FindSuperModel: ") + modelName + " is read without its supermodel " +
                                    superModelName + ", which leads back to it";
        ReportExoWarning(__LINE__, __FILE_NAME__, message.c_str());
        return nullptr;
    }
    if (Model* cached = FindCachedModel(superModelName))
        return cached;
    if (ModelsInProgress().size() >= static_cast<std::size_t>(kMaxSuperModelChain)) {
        const std::string message = std::string("FindSuperModel: ") + modelName + " is read without its supermodel " +
                                    superModelName + ": the chain is longer than " +
                                    std::to_string(kMaxSuperModelChain);
        ReportExoWarning(__LINE__, __FILE_NAME__, message.c_str());
        return nullptr;
    }
    // A model read from open files is not on the list yet; one read by name
    // is, and counts once towards the chain.
    if (IsInProgress(modelName))
        return FindOrLoadModel(superModelName);
    const InProgressName reading(modelName);
    return FindOrLoadModel(superModelName);
}

Model* LoadModelFile(const char* name)
{
    CExoResourceManager* manager = GetExoResourceManager();
    // A longer name would reach another resource by its first 16 characters.
    if (manager == nullptr || std::strlen(name) > static_cast<std::size_t>(CResName::kLength))
        return nullptr;
    const CResName resName(name);
    if (!manager->HasResource(resName, CResMDL::kResourceType))
        return nullptr;
    // Through the resource-backed assets, so a preloaded model is taken over
    // and the bytes are shared with every other holder of the name.
    CVorpenModel* model = CVorpenModel::Acquire(name);
    if (model == nullptr)
        return nullptr;
    CVorpenModelX* vertexData =
        manager->HasResource(resName, CResMDX::kResourceType) ? CVorpenModelX::Acquire(name) : nullptr;

    const std::string source = std::string(name) + ".mdl";
    Model* result = ReadModelBytes(source.c_str(), model->GetData(), static_cast<std::size_t>(model->GetSize()),
                                   vertexData ? vertexData->GetData() : nullptr,
                                   vertexData ? static_cast<std::size_t>(vertexData->GetSize()) : 0);
    if (vertexData != nullptr)
        CVorpenModelX::Release(vertexData);
    CVorpenModel::Release(model);
    return result;
}

Model* LoadModelStream(std::FILE* modelFile, std::FILE* vertexFile)
{
    const FileBytes modelBytes = ReadAndCloseFile(modelFile);
    const bool hasVertexData = vertexFile != nullptr;
    const FileBytes vertexBytes = ReadAndCloseFile(vertexFile);
    // An empty vertex-data file still counts as given.
    static const std::uint8_t kNoBytes = 0;
    const std::uint8_t* vertexData = vertexBytes.data ? vertexBytes.data.get() : &kNoBytes;
    return ReadModelBytes("a model file", modelBytes.data.get(), modelBytes.size,
                          hasVertexData ? vertexData : nullptr, vertexBytes.size);
}

Model* LoadModelFromFiles(std::FILE* modelFile, std::FILE* vertexFile)
{
    if (modelFile == nullptr) {
        if (vertexFile != nullptr)
            std::fclose(vertexFile);
        return nullptr;
    }
    Model* model = LoadModelStream(modelFile, vertexFile);
    if (model == nullptr)
        return nullptr;
    for (Model* cached : CachedModels()) {
        if (cached != model && _stricmp(cached->GetName(), model->GetName()) == 0) {
            model->Destroy();
            return cached;
        }
    }
    return model;
}
