// Fuzzes the scene's reading of an area's layout and room visibility: the
// input is a layout text (a part with its own length) and a visibility text
// (the rest), served by the resource provider. The layout can name the test
// rooms, whose models are built into rooms wherever it places them. Whatever
// rooms are built, no name may pass the room name field and every visible
// list must name rooms of the scene, each link both ways; segments put to
// the scene end where they began or nearer; the visibility is then written
// and read back, which must keep every list's rooms. The scene must leave
// every model reference and part as it found them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <strings.h>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "datatools/BinaryModelWriter.h"
#include "exobase/TextStream.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "render/scene/SceneTreeNode.h"

namespace {

std::map<std::string, std::string> g_texts;

char* OpenText(const char* base, const char* extension, int* sizeValue, int)
{
    const auto found = g_texts.find(std::string(base) + "." + extension);
    if (found == g_texts.end())
        return nullptr;
    char* data = new char[found->second.size() + 1];
    std::memcpy(data, found->second.data(), found->second.size());
    data[found->second.size()] = '\0';
    *sizeValue = static_cast<int>(found->second.size());
    return data;
}

void CloseText(char* data, int)
{
    delete[] data;
}

std::FILE* MemoryFile(std::string& bytes)
{
    return bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb");
}

// The test rooms and their marker, read into the model cache and held for
// the whole run.
std::vector<Model*>& RoomModels()
{
    static std::vector<Model*> models;
    return models;
}

void SetUp()
{
    ArchiveFuzzing::SetUp();
    TextStreamOpenHook = &OpenText;
    TextStreamCloseHook = &CloseText;
    for (const DataTools::ModelSpec& spec :
         {DataTools::MarkerModel(), DataTools::AmberRoomModel(), DataTools::CobaltRoomModel()}) {
        DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(spec);
        Model* model = LoadModelStream(MemoryFile(files.mdl), MemoryFile(files.mdx));
        if (model == nullptr)
            std::abort();
        model->AddReference();
        RoomModels().push_back(model);
    }
    std::atexit([] {
        for (Model* model : RoomModels())
            model->ReleaseReference();
    });
}

std::vector<int> ReferenceCounts()
{
    std::vector<int> counts;
    for (const Model* model : RoomModels())
        counts.push_back(model->GetReferenceCount());
    return counts;
}

// Segments straight down through the middle of each room and across it:
// a hit never lies beyond the segment's end.
void Query(Scene& scene)
{
    for (int i = 0; i < scene.GetRoomCount(); ++i) {
        const RoomNode* room = scene.GetRoom(i);
        const Vector middle = (room->boxMin + room->boxMax) * 0.5f;
        const Vector segments[][2] = {{middle + Vector{0, 0, 10}, middle - Vector{0, 0, 10}},
                                      {room->boxMin - Vector{1, 0, -1}, room->boxMax + Vector{1, 0, 1}}};
        for (const auto& segment : segments) {
            SceneHitTest test(0, 0xFFFFFFFFu);
            Vector point = segment[0];
            const int result = scene.IntersectSegment(&point, &test, segment[0].x, segment[0].y, segment[0].z,
                                                      segment[1].x, segment[1].y, segment[1].z);
            if (result != 0 && !(DistanceSquared(segment[0], point) <=
                                 DistanceSquared(segment[0], segment[1]) * 1.001f + 0.001f))
                std::abort();
        }
    }
}

void Check(const Scene& scene)
{
    for (int i = 0; i < scene.GetRoomCount(); ++i) {
        const RoomNode* room = scene.GetRoom(i);
        if (std::strlen(room->name) >= SceneTreeNode::kNameSize)
            std::abort();
        for (const RoomNode* visible : room->visibleRooms) {
            const auto& back = visible->visibleRooms;
            bool known = false;
            for (int j = 0; j < scene.GetRoomCount(); ++j)
                known = known || scene.GetRoom(j) == visible;
            if (!known || std::find(back.begin(), back.end(), room) == back.end())
                std::abort();
        }
    }
}

// Each room's visible rooms as a sorted list of names.
std::vector<std::vector<std::string>> VisibleNames(const Scene& scene)
{
    std::vector<std::vector<std::string>> lists;
    for (int i = 0; i < scene.GetRoomCount(); ++i) {
        std::vector<std::string> names;
        for (const RoomNode* visible : scene.GetRoom(i)->visibleRooms)
            names.emplace_back(visible->name);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        lists.push_back(names);
    }
    return lists;
}

bool NamesAreDistinct(const Scene& scene)
{
    for (int i = 0; i < scene.GetRoomCount(); ++i)
        for (int j = 0; j < i; ++j)
            if (strcasecmp(scene.GetRoom(i)->name, scene.GetRoom(j)->name) == 0)
                return false;
    return true;
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    g_texts.clear();
    g_texts["fz_area.lyt"] = input.TakePart();
    g_texts["fz_area.vis"] = input.TakeRest();

    // More room and track models the inputs can name, held for the input.
    const std::vector<int> references = ReferenceCounts();
    const std::int32_t parts = Part::GetLivePartCount();
    std::vector<Model*> models;
    for (const char* name : {"fz_room0", "fz_room1", "fz_room2", "fz_track"}) {
        models.push_back(new Model(name));
        models.back()->AddReference();
    }
    std::unique_ptr<Scene> scene(Scene::New("fz_scene"));
    scene->ReadLayout("fz_area");
    Check(*scene);
    Query(*scene);

    // Written and read back, every room sees the same rooms (rooms of one
    // name are one room to the reader, so only distinct names compare).
    const auto before = VisibleNames(*scene);
    if (scene->WriteVisibility(ArchiveFuzzing::kFolder, "fz_written") != 1)
        std::abort();
    if (scene->ReadVisibility((std::string(ArchiveFuzzing::kFolder) + "\\fz_written").c_str()) != 1)
        std::abort();
    Check(*scene);
    if (NamesAreDistinct(*scene) && VisibleNames(*scene) != before)
        std::abort();

    // The tracks are the caller's; the rooms delete their own gobs.
    std::vector<Gob*> owned;
    for (int i = 0; i < scene->GetRoomCount(); ++i) {
        const RoomNode* room = scene->GetRoom(i);
        owned.insert(owned.end(), room->ownGobs.begin(), room->ownGobs.end());
        owned.push_back(room->roomGob);
    }
    // One at a time: a track of a model with references takes their gobs
    // with it.
    const auto track = [&] {
        const auto& gobs = scene->GetGobs();
        return std::find_if(gobs.begin(), gobs.end(), [&](const Gob* gob) {
            return gob != &scene->GetFocusGob() && std::find(owned.begin(), owned.end(), gob) == owned.end();
        });
    };
    for (auto found = track(); found != scene->GetGobs().end(); found = track())
        delete *found;
    scene.reset();
    for (Model* model : models)
        model->ReleaseReference();
    if (ReferenceCounts() != references || Part::GetLivePartCount() != parts)
        std::abort();
    return 0;
}
