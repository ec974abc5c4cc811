// The scene's rooms: reading the area layout's room and track lines,
// building room nodes from room models, and the visibility text that says
// which rooms are seen from which.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "exobase/CExoSystem.h"
#include "exobase/TextStream.h"
#include "platform/WinRuntime.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"

namespace {

// A word read from a line: long enough that a name over the room name field
// is seen whole enough to be refused.
constexpr int kWordSize = 256;
#define ZEL_WORD_SCAN "%255s"

void Warn(const std::string& message)
{
    ReportExoWarning(__LINE__, __FILE_NAME__, message.c_str());
}

bool NameFitsRoom(const char* name)
{
    return std::strlen(name) < static_cast<std::size_t>(SceneTreeNode::kNameSize);
}

// A name and a finite position, as "%s %f%f%f"; false for a line that lacks
// any of them.
bool ReadPlacement(const char* line, char (&name)[kWordSize], Vector& position)
{
    return std::sscanf(line, ZEL_WORD_SCAN " %f%f%f", name, &position.x, &position.y, &position.z) == 4 &&
           std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

// The count after a keyword line's first word; 0 when there is none or it
// is negative.
int ReadKeywordCount(const char* line)
{
    int count = 0;
    if (std::sscanf(line, "%*s %d", &count) != 1 || count < 0)
        return 0;
    return count;
}

bool FirstWordIs(const char* line, const char* keyword)
{
    const std::size_t length = std::strlen(keyword);
    return strncasecmp(line, keyword, length) == 0 &&
           (line[length] == '\0' || std::isspace(static_cast<unsigned char>(line[length])));
}

} // namespace

int Scene::ReadLayout(const char* name)
{
    if (name == nullptr)
        return 0;
    int sizeValue = 0;
    TextStream* stream = OpenTextStream(name, "lyt", &sizeValue, 0);
    if (stream == nullptr)
        return 0;
    const std::string fileName = std::string(name) + ".lyt";
    int roomsToRead = 0;
    int tracksToRead = 0;
    while (char* line = ReadTextLineFrom(stream)) {
        while (*line == ' ' || *line == '\t')
            ++line;
        char word[kWordSize];
        Vector position;
        if (roomsToRead > 0) {
            --roomsToRead;
            if (!ReadPlacement(line, word, position)) {
                Warn("A room line of " + fileName + " lacks its name or position");
            } else if (!NameFitsRoom(word)) {
                Warn("The room name " + std::string(word) + " of " + fileName + " is longer than " +
                     std::to_string(SceneTreeNode::kNameSize - 1) + " characters");
            } else {
                BuildRooms(word, position, Quaternion{});
            }
        }
        if (FirstWordIs(line, "roomcount"))
            roomsToRead = ReadKeywordCount(line);
        if (tracksToRead > 0) {
            --tracksToRead;
            if (ReadPlacement(line, word, position)) {
                if (Gob* track = CreateModelGob(word, word, nullptr, nullptr)) {
                    track->MoveToScene(this);
                    track->SetPosition(position.x, position.y, position.z);
                }
            }
        }
        if (FirstWordIs(line, "trackcount"))
            tracksToRead = ReadKeywordCount(line);
    }
    CloseTextStream(stream, sizeValue);
    ReadVisibility(name);
    return GetRoomCount();
}

Gob* Scene::BuildRooms(const char* modelName, const Vector& position, const Quaternion& orientation)
{
    if (modelName == nullptr)
        return nullptr;
    if (!NameFitsRoom(modelName)) {
        Warn("The room model name " + std::string(modelName) + " is longer than " +
             std::to_string(SceneTreeNode::kNameSize - 1) + " characters");
        return nullptr;
    }
    Model* model = FindOrLoadModel(modelName);
    if (model == nullptr)
        return nullptr;
    model->classification |= Model::kClassRoom;

    auto* room = new SceneTreeNode;
    std::snprintf(room->name, sizeof room->name, "%s", modelName);
    room->contents = new RoomContents;

    // An animated room has a node named after the model with "a" appended
    // (in this case exactly); a gob of the model animates it.
    const std::string animatedNodeName = std::string(modelName) + "a";
    for (const char* nodeName : model->nodeNames) {
        if (nodeName == nullptr || animatedNodeName != nodeName)
            continue;
        if (Gob* gob = CreateModelGob(modelName, nullptr, nullptr, nullptr)) {
            gob->SetPosition(position.x, position.y, position.z);
            gob->SetOrientation(orientation);
            gob->MoveToScene(this);
            room->roomGob = gob;
        }
        break;
    }

    // The contents hold the room's own parts; models are not yet instanced
    // into part trees here, so a room holds no meshes, lights or emitters
    // and has no walk mesh. A room without a walk mesh keeps an empty box,
    // however large its meshes: segment tests never enter it.
    if (room->contents->walkMesh == nullptr)
        room->MakeBoxEmpty();
    m_rooms.push_back(room);
    return room->roomGob;
}

RoomNode* Scene::FindRoom(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (RoomNode* room : m_rooms)
        if (strcasecmp(room->name, name) == 0)
            return room;
    return nullptr;
}

int Scene::ReadVisibility(const char* name)
{
    for (RoomNode* room : m_rooms)
        room->visibleRooms.clear();
    if (name == nullptr)
        return 0;
    int sizeValue = 0;
    TextStream* stream = OpenTextStream(name, "vis", &sizeValue, 0);
    if (stream == nullptr)
        return 0;
    while (const char* line = ReadTextLineFrom(stream)) {
        // An entry line needs both its name and its count.
        char entryName[kWordSize];
        int count = 0;
        if (std::sscanf(line, ZEL_WORD_SCAN "%d", entryName, &count) != 2 || count <= 0)
            continue;
        RoomNode* entry = FindRoom(entryName);
        if (entry == nullptr)
            continue;
        for (int i = 0; i < count; ++i) {
            const char* listed = ReadTextLineFrom(stream);
            if (listed == nullptr)
                break;
            char listedName[kWordSize];
            if (std::sscanf(listed, ZEL_WORD_SCAN, listedName) != 1)
                continue;
            if (RoomNode* room = FindRoom(listedName))
                LinkRooms(room, entry);
        }
    }
    CloseTextStream(stream, sizeValue);
    return 1;
}

int Scene::WriteVisibility(const char* directory, const char* name)
{
    if (name == nullptr)
        return 0;
    const std::string folder = directory != nullptr && directory[0] != '\0' ? directory : ".";
    const std::string target = folder + "/" + name + ".VIS";
    const std::string temporary = target + ".tmp";
    char targetPath[Zel::kMaxPathBuffer];
    char temporaryPath[Zel::kMaxPathBuffer];
    if (!Zel::TranslateWindowsPathChecked(target.c_str(), targetPath, sizeof targetPath) ||
        !Zel::TranslateWindowsPathChecked(temporary.c_str(), temporaryPath, sizeof temporaryPath))
        return 0;
    std::FILE* file = Zel::fopen(temporary.c_str(), "w");
    if (file == nullptr)
        return 0;
    bool written = true;
    for (const RoomNode* room : m_rooms) {
        written = written && std::fprintf(file, "%s %d\n", room->name, static_cast<int>(room->visibleRooms.size())) > 0;
        for (const RoomNode* visible : room->visibleRooms)
            written = written && std::fprintf(file, "  %s\n", visible->name) > 0;
    }
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporaryPath, targetPath) != 0) {
        std::remove(temporaryPath);
        return 0;
    }
    return 1;
}
