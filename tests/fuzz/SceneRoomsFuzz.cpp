// Fuzzes the scene's reading of an area's layout and room visibility: the
// input is a layout text (a part with its own length) and a visibility text
// (the rest), served by the resource provider. Whatever rooms are built, no
// name may pass the room name field and every visible list must name rooms
// of the scene, each link both ways; the visibility is then written and read
// back, which must keep every list's rooms.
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
#include "exobase/TextStream.h"
#include "render/models/Model.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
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

void SetUp()
{
    ArchiveFuzzing::SetUp();
    TextStreamOpenHook = &OpenText;
    TextStreamCloseHook = &CloseText;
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

    // The room and track models the inputs can name, held for the input.
    std::vector<Model*> models;
    for (const char* name : {"fz_room0", "fz_room1", "fz_room2", "fz_track"}) {
        models.push_back(new Model(name));
        models.back()->AddReference();
    }
    std::unique_ptr<Scene> scene(Scene::New("fz_scene"));
    scene->ReadLayout("fz_area");
    Check(*scene);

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

    std::vector<Gob*> tracks(scene->GetGobs().begin(), scene->GetGobs().end());
    for (Gob* gob : tracks)
        if (gob != &scene->GetFocusGob())
            delete gob;
    scene.reset();
    for (Model* model : models)
        model->ReleaseReference();
    return 0;
}
