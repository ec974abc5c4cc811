/*
 * Turns the lines of a text model into a tree of node records, with the model's animations beside
 * it. ReadTextModel frames lines and hands them to the model or the animation parser; a "node"
 * line makes ReadNodeBlock take over the stream until "endnode", sending lines to a reader chosen
 * by node type, and specialised readers fall back on more general ones. Mesh lists gather in build
 * data and become drawable when PostProcessNode runs at the end of the block. Records belong to
 * the model's TextModelStore, even after a failed read. The parsers share the current text stream,
 * the error text and the texture-index lists, so two reads must not overlap.
 */
#include "render/models/TextModelReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "exobase/CExoSystem.h"
#include "exobase/TextStream.h"
#include "platform/WinRuntime.h"
#include "render/models/MeshBuildData.h"
#include "render/models/ModelListStorage.h"
#include "render/models/Model.h"
#include "render/models/ModelPostProcessing.h"
#include "render/models/TextValueParsers.h"

namespace {

// Static controller targets of the text form: part field codes used as they
// stand, without the binary form's mark.
constexpr std::uint32_t kTargetPosition = 16;
constexpr std::uint32_t kTargetOrientation = 28;
constexpr std::uint32_t kTargetScale = 44;

// Written by Fail and picked up by ReadTextModel when a line parser returns 0. A successful read
// does not clear it, so its content means something only right after a failure.
std::string g_error;
// Slot n - 1 holds the list of "texindicesN". The lists sit outside the mesh, so whatever one node
// leaves in them would be seen by the next; releasing a mesh's build data empties them, and
// ReadTextModel does so once more on its way out.
std::vector<Vector> g_textureIndexLists[3];

template <class T>
std::vector<T> ToVector(const ModelList<T>& list)
{
    // Seeds a list parser with the node's present contents, so that a list the parser leaves alone
    // is written back by AssignList as it was.
    return std::vector<T>(list.begin(), list.end());
}

// Copies a word into a fixed field, cut to fit.
template <std::size_t N>
void CopyWord(char (&field)[N], const std::string& word)
{
    // Clearing the whole field first supplies the terminator: at most N - 1 characters are copied,
    // so the last byte stays zero. A 70-letter word in a 64-byte field keeps its first 63 letters.
    std::memset(field, 0, N);
    std::memcpy(field, word.data(), std::min(word.size(), N - 1));
}

// A word value: the field is set to the word, or emptied when there is none.
template <std::size_t N>
void ParseWordField(const char* text, char (&field)[N])
{
    std::string word;
    ParseString(text, word);
    CopyWord(field, word);
}

// Runs the parse when the line's keyword matches; true when it did.
template <class Parse>
bool Keyword(const char* line, const char* keyword, Parse&& parse)
{
    // The result tells whether the keyword matched, not whether its value was good. A line with a
    // known keyword and an unreadable value therefore counts as consumed and is not offered to the
    // readers further down.
    const char* value = MatchKeyword(line, keyword);
    if (value == nullptr)
        return false;
    parse(value);
    return true;
}

ModelGeometry* OwnerOf(const ModelNode* node)
{
    return node->owner;
}

// The model whose name table an owner's nodes use.
Model* NameModelOf(ModelGeometry* owner)
{
    // The record kind decides the cast, so it must be set before any node is read for the owner.
    // An animation has no name table of its own and answers with its model; any other kind gives
    // null, which makes ReadNodeBlock refuse the block.
    if (owner == nullptr)
        return nullptr;
    if (owner->GetRecordKind() == ModelGeometry::kKindModel)
        return static_cast<Model*>(owner);
    if (owner->GetRecordKind() == ModelGeometry::kKindAnimation)
        return static_cast<ModelAnimation*>(owner)->owner;
    return nullptr;
}

// A controller of one row at time 0 holding the line's values.
void AddStaticController(const char* valueText, ModelNode* node, std::uint32_t target)
{
    // Stores the time and then the values in the node's shared data array, and records where each
    // begins. With the array empty, three values 1 2 3 leave 0 1 2 3 in it, a time index of 0, a
    // data index of 1 and 3 columns. The indices are taken from the count just before each append,
    // so the order of these steps matters.
    KeyRow row;
    ParseKeyRow(valueText, row);
    // Four values are taken as an axis and an angle whatever the target is, and are stored as a
    // quaternion in x, y, z, w order.
    if (row.count == 4) {
        const Quaternion q = Quaternion::FromAxisAngle({row.values[0], row.values[1], row.values[2]}, row.values[3]);
        row.values[0] = q.x;
        row.values[1] = q.y;
        row.values[2] = q.z;
        row.values[3] = q.w;
    }
    NodeController controller;
    controller.target = target;
    controller.rowCount = 1;
    controller.timeIndex = static_cast<std::uint16_t>(node->controllerData.count);
    AppendToList(node->controllerData, 0.0f);
    controller.dataIndex = static_cast<std::uint16_t>(node->controllerData.count);
    for (int i = 0; i < row.count; ++i)
        AppendToList(node->controllerData, row.values[i]);
    // Rows of 1, 3 and 4 values get that many columns; rows of any other length get 0, although
    // their values are still in the data array.
    constexpr std::uint8_t kColumnsByCount[] = {0, 1, 0, 3, 4};
    controller.columns = row.count < 5 ? kColumnsByCount[row.count] : 0;
    AppendToList(node->controllers, controller);
}

// A controller keyword: the plain word adds a static controller, its "key"
// and "bezierkey" forms are accepted and their key lines ignored.
bool ControllerKeyword(const char* line, const char* keyword, ModelNode* node, std::uint32_t target)
{
    if (Keyword(line, keyword, [&](const char* value) { AddStaticController(value, node, target); }))
        return true;
    // Nothing here skips the rows below a "key" line. They come back through ReadNodeBlock as
    // ordinary lines, begin with no known keyword and are dropped there.
    const std::string token = ParseToken(line);
    const std::size_t length = std::strlen(keyword);
    if (token.size() <= length || strncasecmp(token.c_str(), keyword, length) != 0)
        return false;
    // The remainder must be exactly one of the two suffixes. Trying "sizeStart" on the token
    // "sizeStart_ykey" leaves "_ykey", which is refused, so the later "sizeStart_y" entry gets its
    // line.
    const char* rest = token.c_str() + length;
    return strcasecmp(rest, "key") == 0 || strcasecmp(rest, "bezierkey") == 0;
}

// Gives the first node in depth-first order whose name matches without regard to case, or null, so
// the earlier of two nodes with the same name wins. Children are pushed last to first because the
// stack hands them back reversed. The explicit stack keeps a very deep tree from exhausting the
// call stack.
ModelNode* FindModelNode(ModelNode* node, const char* name)
{
    // Depth first with an explicit stack, children in order.
    std::vector<ModelNode*> pending;
    if (node != nullptr)
        pending.push_back(node);
    while (!pending.empty()) {
        ModelNode* each = pending.back();
        pending.pop_back();
        if (_stricmp(GetNodeName(each), name) == 0)
            return each;
        for (std::uint32_t i = each->children.count; i-- > 0;)
            pending.push_back(each->children[i]);
    }
    return nullptr;
}

// Takes the node out of its parent's children (its last occurrence).
void DetachFromParent(ModelNode* node)
{
    ModelNode* parent = node->parent;
    node->parent = nullptr;
    if (parent == nullptr)
        return;
    for (std::uint32_t i = parent->children.count; i-- > 0;)
        if (parent->children[i] == node) {
            // Closes the gap while keeping the order of the remaining children: taking B out of A
            // B C moves C into slot 1 and leaves a count of 2. The move has to come before the
            // count drops, because end() must still cover the last child.
            std::copy(parent->children.data + i + 1, parent->children.end(), parent->children.data + i);
            --parent->children.count;
            return;
        }
}

// A later "parent" line moves the node; a parent inside the node's own
// subtree (the node itself included) would close a loop and gives none.
void ReadParentLine(ModelNode* node, const char* value)
{
    std::string name;
    ParseString(value, name);
    ModelGeometry* owner = OwnerOf(node);
    // The node leaves its old parent before the new one is looked up, so it can never be listed
    // under two parents.
    DetachFromParent(node);
    if (strcasecmp(name.c_str(), "NULL") == 0) {
        if (owner != nullptr)
            owner->rootNode = node;
        return;
    }
    // The search starts at the root and sees nodes already linked below it, so a parent has to
    // come earlier in the text than its children. An unknown name leaves the node without a
    // parent, and ReadNodeBlock then refuses it unless it is the root.
    ModelNode* parent = owner != nullptr ? FindModelNode(owner->rootNode, name.c_str()) : nullptr;
    // The walk up from the parent found catches the case where the node is itself the root, as
    // after a "parent NULL" line: the search then starts at the node and can return it or one of
    // its descendants. Linking to that would make later walks over the tree endless.
    for (const ModelNode* up = parent; up != nullptr; up = up->parent)
        if (up == node)
            return;
    node->parent = parent;
    if (parent != nullptr)
        AppendToList(parent->children, node);
}

// The last resort of the readers for all node kinds. Position and orientation are kept twice, in
// the node's own fields and as a static controller. False means that no reader knew the line.
bool ReadCommonNodeLine(ModelNode* node, const char* line)
{
    if (Keyword(line, "position", [&](const char* value) {
            ParseVector3(value, node->position);
            AddStaticController(value, node, kTargetPosition);
        }))
        return true;
    if (Keyword(line, "orientation", [&](const char* value) {
            float axisAngle[4] = {};
            // The field changes only when four finite numbers are read. An axis of 0 0 0 has no
            // direction to turn about, so it gives the identity whatever the angle.
            if (std::sscanf(value, "%f %f %f %f", &axisAngle[0], &axisAngle[1], &axisAngle[2], &axisAngle[3]) == 4 &&
                std::all_of(std::begin(axisAngle), std::end(axisAngle), [](float f) { return std::isfinite(f); }))
                node->orientation = axisAngle[0] == 0.0f && axisAngle[1] == 0.0f && axisAngle[2] == 0.0f
                                        ? Quaternion{}
                                        : Quaternion::FromAxisAngle({axisAngle[0], axisAngle[1], axisAngle[2]},
                                                                    axisAngle[3]);
            AddStaticController(value, node, kTargetOrientation);
        }))
        return true;
    // The target 0 is never stored: the plain "position" and "orientation" words were taken above,
    // so these two calls can match only the "key" and "bezierkey" forms, which add no controller.
    if (ControllerKeyword(line, "scale", node, kTargetScale) || ControllerKeyword(line, "position", node, 0) ||
        ControllerKeyword(line, "orientation", node, 0))
        return true;
    if (Keyword(line, "wirecolor", [](const char*) {}))
        return true;
    // "parent" is matched as a prefix of the line, with case.
    if (std::strncmp(line, "parent", 6) == 0) {
        ReadParentLine(node, line + 6);
        return true;
    }
    return false;
}

// Keywords that can be animated come first and become controllers; the rest set fields of the
// light. "isdynamic" and "nDynamicType" write the same field, so the later of the two lines
// decides.
bool ReadLightLine(LightNode* light, const char* line)
{
    struct Controller {
        const char* keyword;
        std::uint32_t target;
    };
    constexpr Controller kControllers[] = {{"color", 100},
                                           {"radius", 112},
                                           {"shadowradius", 120},
                                           {"verticaldisplacement", 124},
                                           {"multiplier", 164}};
    for (const Controller& c : kControllers)
        if (ControllerKeyword(line, c.keyword, light, c.target))
            return true;
    struct IntField {
        const char* keyword;
        std::int32_t LightNode::* field;
    };
    constexpr IntField kInts[] = {{"ambientonly", &LightNode::ambientOnly},
                                  {"shadow", &LightNode::shadow},
                                  {"isdynamic", &LightNode::dynamicType},
                                  {"nDynamicType", &LightNode::dynamicType},
                                  {"affectdynamic", &LightNode::affectDynamic},
                                  {"lightpriority", &LightNode::lightPriority},
                                  {"generateflare", &LightNode::generateFlare},
                                  {"fadingLight", &LightNode::fadingLight}};
    for (const IntField& f : kInts)
        if (Keyword(line, f.keyword, [&](const char* value) { ParseIntOrBool(value, light->*f.field); }))
            return true;
    if (Keyword(line, "texturenames", [&](const char* value) {
            // The old names are copied into strings before their arrays are deleted, since the
            // parse starts from them. The list owns each array it points to, so every replacement
            // must free the old ones and put in freshly allocated ones, which DestroyTextNode
            // deletes in the end.
            std::vector<std::string> names;
            for (char* name : light->flareTextureNames)
                names.emplace_back(name);
            ReadStringList(value, names);
            for (char* name : light->flareTextureNames)
                delete[] name;
            std::vector<char*> copies;
            for (const std::string& name : names) {
                char* copy = new char[name.size() + 1];
                std::memcpy(copy, name.c_str(), name.size() + 1);
                copies.push_back(copy);
            }
            AssignList(light->flareTextureNames, copies);
        }))
        return true;
    struct FloatList {
        const char* keyword;
        ModelList<float> LightNode::* field;
    };
    for (const FloatList& f :
         {FloatList{"flaresizes", &LightNode::flareSizes}, FloatList{"flarepositions", &LightNode::flarePositions}})
        if (Keyword(line, f.keyword, [&](const char* value) {
                std::vector<float> values = ToVector(light->*f.field);
                ReadFloatList(value, values);
                AssignList(light->*f.field, values);
            }))
            return true;
    if (Keyword(line, "flarecolorshifts", [&](const char* value) {
            std::vector<Vector> values = ToVector(light->flareColorShifts);
            ReadVectorList(value, values);
            AssignList(light->flareColorShifts, values);
        }))
        return true;
    if (Keyword(line, "flareradius", [&](const char* value) { ParseFloat(value, light->flareRadius); }))
        return true;
    return ReadCommonNodeLine(light, line);
}

bool ReadReferenceLine(ReferenceNode* reference, const char* line)
{
    if (Keyword(line, "refModel", [&](const char* value) { ParseWordField(value, reference->refModel); }) ||
        Keyword(line, "reattachable", [&](const char* value) { ParseIntOrBool(value, reference->reattachable); }))
        return true;
    return ReadCommonNodeLine(reference, line);
}

// These lines can set flag bits but not clear them: a value of 0 leaves a bit as it was, so a
// second line cannot undo the first.
bool ReadEmitterFlagLine(EmitterNode* emitter, const char* line)
{
    struct Flag {
        const char* keyword;
        std::uint32_t flag;
    };
    constexpr Flag kFlags[] = {{"p2p", 0x1},           {"affectedByWind", 0x4}, {"m_isTinted", 0x8},
                               {"bounce", 0x10},       {"inherit", 0x40},       {"inheritvel", 0x80},
                               {"inherit_local", 0x100}, {"splat", 0x200},      {"inherit_part", 0x400},
                               {"depth_texture", 0x800}};
    for (const Flag& f : kFlags)
        if (Keyword(line, f.keyword, [&](const char* value) {
                std::uint8_t on = 0;
                if (ParseBoolByte(value, on) == 1 && on != 0)
                    emitter->flags |= f.flag;
            }))
            return true;
    if (Keyword(line, "p2p_sel", [&](const char* value) {
            std::int32_t selected = 0;
            // Of the values this keyword can carry, just 1 sets the bit; 0, 2 or an unreadable
            // value leaves the flags unchanged.
            if (ParseIntOrBool(value, selected) == 1 && selected == 1)
                emitter->flags |= 0x2;
        }))
        return true;
    // The number is a pair of switches: bit 0 sets flag 0x20 and bit 1 sets 0x1000. A value of 3
    // sets both, 2 sets just the second, and an unread value stays 0 and sets neither.
    return Keyword(line, "random", [&](const char* value) {
        std::int32_t random = 0;
        ParseIntOrBool(value, random);
        if ((random & 1) != 0)
            emitter->flags |= 0x20;
        if ((random & 2) != 0)
            emitter->flags |= 0x1000;
    });
}

bool ReadEmitterPropertyLine(EmitterNode* emitter, const char* line)
{
    struct IntField {
        const char* keyword;
        std::int32_t EmitterNode::* field;
    };
    constexpr IntField kInts[] = {{"spawntype", &EmitterNode::spawnType},
                                  {"xgrid", &EmitterNode::xGrid},
                                  {"ygrid", &EmitterNode::yGrid},
                                  {"loop", &EmitterNode::loop},
                                  {"twosidedtex", &EmitterNode::twoSidedTexture},
                                  {"numBranches", &EmitterNode::numBranches},
                                  {"controlptsmoothing", &EmitterNode::controlPointSmoothing}};
    for (const IntField& f : kInts)
        if (Keyword(line, f.keyword, [&](const char* value) { ParseIntOrBool(value, emitter->*f.field); }))
            return true;
    struct FloatField {
        const char* keyword;
        float EmitterNode::* field;
    };
    constexpr FloatField kFloats[] = {{"deadspace", &EmitterNode::deadSpace},
                                      {"blastRadius", &EmitterNode::blastRadius},
                                      {"blastLength", &EmitterNode::blastLength}};
    for (const FloatField& f : kFloats)
        if (Keyword(line, f.keyword, [&](const char* value) { ParseFloat(value, emitter->*f.field); }))
            return true;
    return Keyword(line, "renderorder", [&](const char* value) { ParseShort(value, emitter->renderOrder); }) ||
           Keyword(line, "update", [&](const char* value) { ParseWordField(value, emitter->update); }) ||
           Keyword(line, "render", [&](const char* value) { ParseWordField(value, emitter->render); }) ||
           Keyword(line, "blend", [&](const char* value) { ParseWordField(value, emitter->blend); }) ||
           Keyword(line, "texture", [&](const char* value) { ParseWordField(value, emitter->texture); }) ||
           Keyword(line, "chunkName", [&](const char* value) { ParseWordField(value, emitter->chunkName); }) ||
           Keyword(line, "m_bFrameBlending",
                   [&](const char* value) { ParseBoolByte(value, emitter->frameBlending); }) ||
           Keyword(line, "m_sDepthTextureName",
                   [&](const char* value) { ParseWordField(value, emitter->depthTextureName); });
}

// Flags and properties are tried before the controller table, and the common lines last. A
// controller entry's number is the target code stored with the row, so a changed number redirects
// the values to another property.
bool ReadEmitterLine(EmitterNode* emitter, const char* line)
{
    struct Controller {
        const char* keyword;
        std::uint32_t target;
    };
    constexpr Controller kControllers[] = {
        {"blurlength", 204},      {"detonate", 562},        {"velocity", 192},        {"randvel", 164},
        {"birthrate", 112},       {"m_fRandomBirthRate", 264}, {"colorStart", 416},   {"colorMid", 308},
        {"colorEnd", 404},        {"percentStart", 244},    {"percentMid", 248},      {"percentEnd", 252},
        {"alphaStart", 108},      {"alphaMid", 240},        {"alphaEnd", 104},        {"sizeStart", 168},
        {"sizeMid", 256},         {"sizeEnd", 172},         {"sizeStart_y", 176},     {"sizeMid_y", 260},
        {"sizeEnd_y", 180},       {"frameStart", 136},      {"frameEnd", 132},        {"lifeExp", 144},
        {"mass", 148},            {"spread", 184},          {"particleRot", 160},     {"fps", 128},
        {"xsize", 196},           {"ysize", 200},           {"bounce_co", 116},       {"lightningDelay", 208},
        {"lightningRadius", 212}, {"lightningScale", 216},  {"lightningSubDiv", 220}, {"lightningZigzag", 224},
        {"p2p_bezier2", 152},     {"p2p_bezier3", 156},     {"combinetime", 120},     {"drag", 124},
        {"grav", 140},            {"threshold", 188},       {"targetsize", 276},      {"numcontrolpts", 280},
        {"controlptradius", 284}, {"controlptdelay", 288},  {"tangentspread", 292},   {"tangentlength", 296}};
    if (ReadEmitterFlagLine(emitter, line) || ReadEmitterPropertyLine(emitter, line))
        return true;
    for (const Controller& c : kControllers)
        if (ControllerKeyword(line, c.keyword, emitter, c.target))
            return true;
    return ReadCommonNodeLine(emitter, line);
}

// Made on the first list line that needs it, so a mesh whose lines carry no such list keeps a null
// pointer. Code that only looks, such as FinishMeshLine and ReadNodeBlock, has to test for null
// instead of calling this.
MeshBuildData& BuildDataOf(MeshNode* mesh)
{
    if (mesh->buildData == nullptr)
        mesh->buildData = new MeshBuildData;
    return *mesh->buildData;
}

// Keeps the first fault, which is the nearest to the cause. Reading is not stopped here;
// ReadNodeBlock looks at the fault after the node's last line and refuses the model.
void NoteFault(MeshBuildData& data, const std::string& fault)
{
    if (data.fault.empty())
        data.fault = fault;
}

// A list of records only lines can carry (faces, bone weights): the endlist
// and counted forms; the block form's raw bytes would hold their references
// and are refused.
template <class T, class ParseLine>
void ReadRecordList(MeshBuildData& data, const char* keyword, const char* value, std::vector<T>& list,
                    ParseLine parseLine)
{
    std::vector<std::string> lines;
    if (!ReadLineList(value, lines)) {
        NoteFault(data, std::string("a \"") + keyword + "\" list is given as raw bytes");
        return;
    }
    // Resizing keeps records that are already there, so a parser run on a list read twice may meet
    // old values. ParseSkinWeightLine resets its record for that reason, while faces are read only
    // into an empty list.
    list.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        parseLine(lines[i].c_str(), list[i]);
}

// The order is three vertex indices, the smoothing mask, three texture-coordinate indices and the
// surface. "0 1 2 1 0 1 2 7" gives vertices 0 1 2, mask 1, coordinates 0 1 2 and surface 7. Values
// missing at the end keep the record's defaults. Indices are not checked here, because the lists
// they point into may come later in the text; the build checks them.
void ParseFaceLine(const char* line, BuildFace& face)
{
    std::sscanf(line, "%d %d %d %u %d %d %d %d", &face.positions[0], &face.positions[1], &face.positions[2],
                &face.smoothingGroups, &face.texture[0], &face.texture[1], &face.texture[2], &face.surfaceId);
}

// At the end of every mesh line: the mesh faces follow the build faces, and a
// light-mapped texture's ".lmt" file remaps texture set 1.
void FinishMeshLine(MeshNode* mesh);

bool ReadMeshListLine(MeshNode* mesh, const char* line)
{
    struct VectorList {
        const char* keyword;
        std::vector<Vector> MeshBuildData::* list;
        // -1 means that the member pointer names the list; 0 to 3 choose a texture-coordinate set,
        // and the member pointer is then null and must not be used.
        int set;
    };
    constexpr VectorList kLists[] = {{"verts", &MeshBuildData::positions, -1},
                                     {"tverts", nullptr, 0},
                                     {"tverts1", nullptr, 1},
                                     {"tverts2", nullptr, 2},
                                     {"tverts3", nullptr, 3},
                                     {"colors", &MeshBuildData::colors, -1}};
    for (const VectorList& l : kLists)
        if (Keyword(line, l.keyword, [&](const char* value) {
                MeshBuildData& data = BuildDataOf(mesh);
                ReadVectorList(value, l.set < 0 ? data.*l.list : data.texCoords[l.set]);
            }))
            return true;
    for (int set = 1; set <= 3; ++set) {
        const std::string keyword = "texindices" + std::to_string(set);
        if (Keyword(line, keyword.c_str(),
                    [&](const char* value) { ReadVectorList(value, g_textureIndexLists[set - 1]); }))
            return true;
    }
    return Keyword(line, "faces", [&](const char* value) {
        MeshBuildData& data = BuildDataOf(mesh);
        // The first list that gives any faces stands. The keyword line of a second one is consumed
        // without reading its rows, which then pass through the line readers one by one and match
        // nothing.
        if (data.faces.empty())
            ReadRecordList(data, "faces", value, data.faces, ParseFaceLine);
    });
}

bool ReadMeshFieldLine(MeshNode* mesh, const char* line)
{
    struct ByteField {
        const char* keyword;
        std::uint8_t MeshNode::* field;
    };
    constexpr ByteField kBytes[] = {{"shadow", &MeshNode::shadow},
                                    {"beaming", &MeshNode::beaming},
                                    {"render", &MeshNode::render},
                                    {"rotatetexture", &MeshNode::rotateTexture},
                                    {"lightmapped", &MeshNode::lightMapped},
                                    {"m_bIsBackgroundGeometry", &MeshNode::backgroundGeometry}};
    for (const ByteField& f : kBytes)
        if (Keyword(line, f.keyword, [&](const char* value) { ParseBoolByte(value, mesh->*f.field); }))
            return true;
    struct VectorField {
        const char* keyword;
        Vector MeshNode::* field;
    };
    constexpr VectorField kVectors[] = {{"diffuse", &MeshNode::diffuse},
                                        {"ambient", &MeshNode::ambient},
                                        {"bmin", &MeshNode::boundsMin},
                                        {"bmax", &MeshNode::boundsMax}};
    for (const VectorField& f : kVectors)
        if (Keyword(line, f.keyword, [&](const char* value) { ParseVector3(value, mesh->*f.field); }))
            return true;
    if (Keyword(line, "texture0", [&](const char* value) { ParseWordField(value, mesh->texture0); }) ||
        Keyword(line, "texture1", [&](const char* value) { ParseWordField(value, mesh->texture1); }) ||
        Keyword(line, "bitmap", [&](const char* value) {
            std::string word;
            // Unlike "texture0", this word leaves the field alone when it has no value, so an
            // empty "bitmap" line cannot wipe a name that was set earlier.
            if (ParseString(value, word) == 1)
                CopyWord(mesh->texture0, word);
        }) ||
        Keyword(line, "animateuv", [&](const char* value) {
            std::int32_t on = 0;
            if (ParseIntOrBool(value, on) == 1 && on != 0)
                mesh->animateUV = 1;
        }) ||
        Keyword(line, "transparencyhint", [&](const char* value) { ParseIntOrBool(value, mesh->transparencyHint); }))
        return true;
    // The scroll words are known only once "animateuv" has switched the mesh on, so their order in
    // the text counts: a "uvdirectionx" line above it matches nothing and its value is lost.
    if (mesh->animateUV != 0) {
        struct FloatField {
            const char* keyword;
            float MeshNode::* field;
        };
        constexpr FloatField kScroll[] = {{"uvdirectionx", &MeshNode::uvDirectionX},
                                          {"uvdirectiony", &MeshNode::uvDirectionY},
                                          {"uvjitter", &MeshNode::uvJitter},
                                          {"uvjitterspeed", &MeshNode::uvJitterSpeed}};
        for (const FloatField& f : kScroll)
            if (Keyword(line, f.keyword, [&](const char* value) { ParseFloat(value, mesh->*f.field); }))
                return true;
    }
    struct IntList {
        const char* keyword;
        ModelList<std::int32_t> MeshNode::* field;
    };
    for (const IntList& l : {IntList{"vertexindicescount", &MeshNode::indexCounts},
                             IntList{"leftoverfaces", &MeshNode::leftoverFaces}})
        if (Keyword(line, l.keyword, [&](const char* value) {
                std::vector<std::int32_t> values = ToVector(mesh->*l.field);
                ReadIntList(value, values);
                AssignList(mesh->*l.field, values);
            }))
            return true;
    // The index lists of the binary form mean nothing before the mesh is
    // built, which makes its own: their lines are read and dropped.
    if (Keyword(line, "vertexindices", [](const char* value) {
            std::vector<std::vector<std::int32_t>> lists;
            ReadIntListList(value, lists);
        }))
        return true;
    return ControllerKeyword(line, "selfillumcolor", mesh, 124) || ControllerKeyword(line, "alpha", mesh, 168);
}

bool ReadMeshLine(MeshNode* mesh, const char* line)
{
    // The result is held back so that FinishMeshLine runs whether or not a mesh keyword matched.
    // It must follow the readers, because it works from the lists they have just filled.
    const bool read = ReadMeshListLine(mesh, line) || ReadMeshFieldLine(mesh, line);
    FinishMeshLine(mesh);
    return read || ReadCommonNodeLine(mesh, line);
}

// Reads up to four pairs of bone name and weight. The widths of 31 leave room for the terminator
// in the 32-byte buffers.
void ParseSkinWeightLine(const char* line, SkinWeight& weight)
{
    weight = SkinWeight{};
    char bones[4][32] = {};
    float weights[4] = {};
    const int read = std::sscanf(line, "%31s %f %31s %f %31s %f %31s %f", bones[0], &weights[0], bones[1],
                                 &weights[1], bones[2], &weights[2], bones[3], &weights[3]);
    // Half the number of values read, rounded down, so that a name without a weight is dropped:
    // "hip 0.7 leg" reads three values and gives one pair. An empty line makes sscanf return -1,
    // which counts as no pairs.
    weight.pairCount = std::max(0, read) / 2;
    for (int i = 0; i < weight.pairCount; ++i) {
        std::memcpy(weight.bones[i], bones[i], sizeof bones[i]);
        weight.weights[i] = std::isfinite(weights[i]) ? weights[i] : 0.0f;
    }
}

bool ReadSkinLine(SkinNode* skin, const char* line)
{
    if (Keyword(line, "weights", [&](const char* value) {
            MeshBuildData& data = BuildDataOf(skin);
            ReadRecordList(data, "weights", value, data.weights, ParseSkinWeightLine);
        }) ||
        Keyword(line, "qbone_ref_inv", [&](const char* value) {
            std::vector<Quaternion> values = ToVector(skin->inverseRotations);
            ReadQuaternionList(value, values);
            AssignList(skin->inverseRotations, values);
        }) ||
        Keyword(line, "tbone_ref_inv", [&](const char* value) {
            std::vector<Vector> values = ToVector(skin->inverseTranslations);
            ReadVectorList(value, values);
            AssignList(skin->inverseTranslations, values);
        }) ||
        Keyword(line, "boneconstantindices", [&](const char* value) {
            std::vector<std::int32_t> values = ToVector(skin->boneConstantIndices);
            ReadIntList(value, values);
            AssignList(skin->boneConstantIndices, values);
        }))
        return true;
    return ReadMeshLine(skin, line);
}

bool ReadDanglyLine(DanglyNode* dangly, const char* line)
{
    if (Keyword(line, "displacement", [&](const char* value) { ParseFloat(value, dangly->displacement); }) ||
        Keyword(line, "period", [&](const char* value) { ParseFloat(value, dangly->period); }) ||
        Keyword(line, "tightness", [&](const char* value) { ParseFloat(value, dangly->tightness); }) ||
        Keyword(line, "constraints", [&](const char* value) {
            std::vector<float> values = ToVector(dangly->constraints);
            ReadFloatList(value, values);
            AssignList(dangly->constraints, values);
        }))
        return true;
    return ReadMeshLine(dangly, line);
}

// The samples go into the build data and not into the node, since they are ordered by source
// vertex; the build hands them on to the vertices it makes.
bool ReadAnimMeshLine(MeshNode* mesh, const char* line)
{
    if (Keyword(line, "sampleperiod", [&](const char* value) { ParseFloat(value, BuildDataOf(mesh).samplePeriod); }) ||
        Keyword(line, "animverts", [&](const char* value) { ReadVectorList(value, BuildDataOf(mesh).animatedVertices); }) ||
        Keyword(line, "animtverts",
                [&](const char* value) { ReadVectorList(value, BuildDataOf(mesh).animatedTexCoords); }))
        return true;
    return ReadMeshLine(mesh, line);
}

// The plane of an inner box from its children's centres: the axis along
// which they lie furthest apart, signed.
std::int32_t PlaneBetween(const AabbTreeNode& first, const AabbTreeNode& second)
{
    // The sums of the corners are twice the centres, which changes neither the sign nor the widest
    // axis, so nothing is halved. For centres 0 0 0 and 4 -6 1 the difference is 8 -12 2: y is the
    // widest and negative, which gives 16. The comparisons are strict, so a tie between x and y
    // passes x over, and a tie between y and z goes to z.
    const Vector c = (second.boxMin + second.boxMax) - (first.boxMin + first.boxMax);
    if (std::fabs(c.x) > std::fabs(c.y) && std::fabs(c.x) > std::fabs(c.z))
        return c.x > 0.0f ? 1 : 8;
    if (std::fabs(c.y) > std::fabs(c.z))
        return c.y > 0.0f ? 2 : 16;
    return c.z > 0.0f ? 4 : 32;
}

// The box tree, one node a line, depth first: an inner node (face -1) is
// followed by its first child's subtree and then its second's. Inner nodes
// still waiting for children are held on an explicit stack, which can grow no
// deeper than the lines read.
void ReadAabbTree(AabbNode* aabb, const char* firstLine, TextModelStore& store)
{
    // For the lines root, A, leaf, leaf, leaf, with root and A inner, the stack runs: root; root
    // A; the first leaf becomes A's first child; the second completes A and pops it; the third
    // completes root. The empty stack ends the tree without any closing word.
    MeshBuildData& data = BuildDataOf(aabb);
    struct Pending {
        AabbTreeNode* node;
        bool planeGiven;
    };
    std::vector<Pending> waiting;
    AabbTreeNode* root = nullptr;
    const char* line = firstLine;
    for (;;) {
        float box[6] = {};
        std::int32_t face = 0;
        std::int32_t plane = 0;
        const int read = std::sscanf(line, "%f %f %f %f %f %f %d %d", &box[0], &box[1], &box[2], &box[3], &box[4],
                                     &box[5], &face, &plane);
        // Six finite box values and the face are required; the eighth value, the plane, is
        // optional.
        if (read < 7 || !std::all_of(std::begin(box), std::end(box), [](float f) { return std::isfinite(f); })) {
            NoteFault(data, "an \"aabb\" line holds no box");
            return;
        }
        // The store owns each tree node from the moment it is made and the links between them are
        // plain pointers, so the early returns below leak nothing.
        auto& node = *store.treeNodes.emplace_back(std::make_unique<AabbTreeNode>());
        node.boxMin = {box[0], box[1], box[2]};
        node.boxMax = {box[3], box[4], box[5]};
        node.faceIndex = face;
        node.plane = read == 8 ? plane : 0;
        // A line without a plane has its box widened by 0.01 on every side, so a flat box gets
        // some thickness: 0 to 0 becomes -0.01 to 0.01. A line with a plane keeps its box exactly
        // as written.
        if (read == 7) {
            node.boxMin = node.boxMin - Vector{0.01f, 0.01f, 0.01f};
            node.boxMax = node.boxMax + Vector{0.01f, 0.01f, 0.01f};
        }
        if (root == nullptr) {
            root = &node;
        } else {
            // The stack cannot be empty here, because the loop ends as soon as it is. The
            // reference is dead after pop_back, so the parent's plane has to be set before the
            // pop.
            Pending& parent = waiting.back();
            if (parent.node->firstChild == nullptr) {
                parent.node->firstChild = &node;
            } else {
                parent.node->secondChild = &node;
                if (!parent.planeGiven)
                    parent.node->plane = PlaneBetween(*parent.node->firstChild, node);
                // The parent goes as soon as its second child is linked, even if that child is an
                // inner node still to be filled. The child is pushed afterwards, so the next lines
                // attach to it and not to the finished parent.
                waiting.pop_back();
            }
        }
        // A face of -1 marks an inner node, which now waits for two children. A leaf's plane is
        // forced to 0 even when its line gave one.
        if (face == -1)
            waiting.push_back({&node, read == 8});
        else
            node.plane = 0;
        if (waiting.empty())
            break;
        line = ReadTextLine();
        if (line == nullptr) {
            NoteFault(data, "the \"aabb\" tree ends early");
            return;
        }
    }
    // Reached only with a complete tree; after a fault the node keeps the root it had before.
    aabb->treeRoot = root;
}

bool ReadAabbLine(AabbNode* aabb, const char* line, TextModelStore* store)
{
    if (std::strncmp(line, "aabb", 4) == 0 && store != nullptr) {
        const char* rest = SkipBlanks(line + 4);
        // The first box may stand on the keyword's own line or on the next one. Without a store
        // there is no owner for the tree nodes, and the line goes to the mesh reader instead.
        const char* first = *rest != '\0' && *rest != '\n' && *rest != '\r' ? rest : ReadTextLine();
        if (first != nullptr)
            ReadAabbTree(aabb, first, *store);
        return true;
    }
    return ReadMeshLine(aabb, line);
}

// The ".lmt" file of texture 1: a new texture 1 name and per-coordinate
// remapping of set 1, four integers a coordinate.
void RemapLightMapCoordinates(MeshNode* mesh)
{
    MeshBuildData& data = *mesh->buildData;
    // The name is a resource name: a name that cannot be one opens nothing.
    const std::size_t length = std::strlen(mesh->texture1);
    if (length > 16 || std::strpbrk(mesh->texture1, "/\\:.") != nullptr)
        return;
    int sizeValue = 0;
    // ReadTextLine takes no stream argument, so while this file is open the loop below reads from
    // it. It must be closed before returning, since the caller goes on to read the model's own
    // lines with the same function.
    TextStream* stream = OpenTextStream(mesh->texture1, ".lmt", &sizeValue, kTextStreamProviderOnly);
    if (stream == nullptr)
        return;
    // FinishMeshLine comes here after each mesh line for as long as a name is set. Emptying the
    // name once the file has opened keeps the same offsets from being applied again on the next
    // line; the file may then supply a new name.
    mesh->texture1[0] = '\0';
    std::vector<std::int32_t> offsets;
    while (const char* raw = ReadTextLine()) {
        const char* line = SkipBlanks(raw);
        if (!Keyword(line, "tverts1offset", [&](const char* value) { ReadIntList(value, offsets); }))
            Keyword(line, "texture1", [&](const char* value) { ParseWordField(value, mesh->texture1); });
    }
    CloseTextStream(stream, sizeValue);
    std::vector<Vector>& coordinates = data.texCoords[1];
    // The offsets match the coordinates by position, so a count other than four for each
    // coordinate leaves them all unchanged. The texture name read from the file stays in force.
    if (offsets.size() != coordinates.size() * 4)
        return;
    for (std::size_t i = 0; i < coordinates.size(); ++i) {
        // The four integers are a scale, two offsets and a divisor. With 128 64 0 256, the
        // coordinate 0.5 0.25 becomes (64 + 64) / 256 = 0.5 and (32 + 0) / 256 = 0.125. A divisor
        // of 0 skips the division.
        const float s = static_cast<float>(offsets[i * 4]);
        const float du = static_cast<float>(offsets[i * 4 + 1]);
        const float dv = static_cast<float>(offsets[i * 4 + 2]);
        const float d = static_cast<float>(offsets[i * 4 + 3]);
        Vector& c = coordinates[i];
        c = {c.x * s + du, c.y * s + dv, c.z * s};
        if (d != 0.0f)
            c = {c.x / d, c.y / d, c.z / d};
    }
}

void FinishMeshLine(MeshNode* mesh)
{
    MeshBuildData* data = mesh->buildData;
    if (data == nullptr)
        return;
    if (!data->faces.empty()) {
        std::vector<MeshFace> faces(data->faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i)
            faces[i].surfaceId = data->faces[i].surfaceId;
        // A new array is assigned only when the number of faces changes. Otherwise just the
        // surface is refreshed, so the other fields of the existing records are kept and no
        // storage is replaced on every line.
        if (mesh->faces.count != faces.size() || mesh->faces.data == nullptr)
            AssignList(mesh->faces, faces);
        else
            for (std::size_t i = 0; i < faces.size(); ++i)
                mesh->faces[static_cast<std::uint32_t>(i)].surfaceId = faces[i].surfaceId;
    }
    if (mesh->texture1[0] != '\0' && !data->texCoords[1].empty())
        RemapLightMapCoordinates(mesh);
}

// The line readers by kind; the store serves the box tree.
bool ReadKindLine(ModelNode* node, const char* line, TextModelStore* store)
{
    // The casts rely on the type code agreeing with the record that CreateNodeRecord made for it.
    // Cameras and plain nodes have no lines of their own and take the default.
    switch (node->type) {
    case kNodeLight:
        return ReadLightLine(static_cast<LightNode*>(node), line);
    case kNodeEmitter:
        return ReadEmitterLine(static_cast<EmitterNode*>(node), line);
    case kNodeReference:
        return ReadReferenceLine(static_cast<ReferenceNode*>(node), line);
    case kNodeTriMesh:
    case kNodeGlowblade:
        return ReadMeshLine(static_cast<MeshNode*>(node), line);
    case kNodeSkin:
        return ReadSkinLine(static_cast<SkinNode*>(node), line);
    case kNodeDangly:
        return ReadDanglyLine(static_cast<DanglyNode*>(node), line);
    case kNodeAnimMesh:
        return ReadAnimMeshLine(static_cast<MeshNode*>(node), line);
    case kNodeAabb:
        return ReadAabbLine(static_cast<AabbNode*>(node), line, store);
    default:
        return ReadCommonNodeLine(node, line);
    }
}

// A word outside the table, "dummy" for instance, is no error and gives a plain node.
std::uint16_t NodeTypeOfWord(const std::string& word)
{
    struct Kind {
        const char* word;
        std::uint16_t type;
    };
    constexpr Kind kKinds[] = {{"camera", kNodeCamera},      {"emitter", kNodeEmitter},  {"light", kNodeLight},
                               {"trimesh", kNodeTriMesh},    {"animmesh", kNodeAnimMesh}, {"danglymesh", kNodeDangly},
                               {"reference", kNodeReference}, {"aabb", kNodeAabb},        {"skin", kNodeSkin},
                               {"glowblade", kNodeGlowblade}};
    for (const Kind& k : kKinds)
        if (strcasecmp(word.c_str(), k.word) == 0)
            return k.type;
    return kNodeHeader;
}

// The nodes of an animation live in the store of its model, so they are freed with the model. Null
// means that the owner leads to no model.
TextModelStore* StoreOf(ModelGeometry* owner)
{
    Model* model = NameModelOf(owner);
    if (model == nullptr)
        return nullptr;
    if (model->textStore == nullptr)
        model->textStore = std::make_unique<TextModelStore>();
    return model->textStore.get();
}

bool Fail(const std::string& message)
{
    g_error = message;
    return false;
}

// Replaces an animation's node by a plain node of its name that takes over
// its controllers and its place in the tree.
ModelNode* ReplaceWithPlainNode(ModelNode* node, ModelAnimation* animation, TextModelStore& store)
{
    ModelNode* plain = CreateNodeRecord(kNodeHeader);
    store.nodes.push_back(plain);
    plain->owner = animation;
    plain->nameIndex = node->nameIndex;
    plain->controllers = node->controllers;
    plain->controllerData = node->controllerData;
    plain->children = node->children;
    // The lists have changed hands. The old record stays in the store and is destroyed later, so
    // it must not still point at storage that the plain node now uses.
    node->controllers = {};
    node->controllerData = {};
    node->children = {};
    if (ModelNode* parent = node->parent) {
        // Detaching clears node->parent, which is why the parent was copied to a local first.
        DetachFromParent(node);
        plain->parent = parent;
        AppendToList(parent->children, plain);
    } else if (animation->rootNode == node) {
        animation->rootNode = plain;
    }
    for (ModelNode* child : plain->children)
        child->parent = plain;
    return plain;
}

// An animation's node takes the index of the model node with the same name, which is what ties the
// two together; the search runs backwards, so the latest duplicate wins. A model's node always
// gets a new entry, even for a repeated name, and so does an animation's node whose name is
// unknown.
std::uint32_t NameIndexFor(ModelGeometry* owner, const std::string& name, TextModelStore& store)
{
    Model* model = NameModelOf(owner);
    if (owner->GetRecordKind() == ModelGeometry::kKindAnimation)
        for (std::size_t i = model->nodeNames.size(); i-- > 0;)
            if (_stricmp(model->nodeNames[i], name.c_str()) == 0)
                return static_cast<std::uint32_t>(i);
    // The table keeps bare pointers into the store's strings, so the container behind store.names
    // must never move its elements as it grows.
    model->nodeNames.push_back(store.names.emplace_back(name).c_str());
    return static_cast<std::uint32_t>(model->nodeNames.size() - 1);
}

void DestroyTextNode(ModelNode* node);

// The node block: the text after "node" names the kind and the node.
bool ReadNodeBlock(const char* text, ModelGeometry* owner)
{
    TextModelStore* store = StoreOf(owner);
    if (store == nullptr)
        return Fail("a node block outside a model");
    // The count becomes the node's signed 16-bit number below, so the limit is tested before
    // anything is made.
    if (owner->nodeCount > kMaxNodeNumber)
        return Fail("node numbers past " + std::to_string(kMaxNodeNumber));
    char kind[64] = {};
    char nameBuffer[256] = {};
    std::sscanf(text, "%63s %255s", kind, nameBuffer);
    std::string name = nameBuffer;
    name.resize(std::min(name.size(), kMaxModelNameLength));
    ModelNode* node = CreateNodeRecord(NodeTypeOfWord(kind));
    node->owner = owner;
    // Stored right after creation, so every failure from here on can simply return and leave the
    // record to the store's destructor.
    store->nodes.push_back(node);
    // Text meshes are rendered unless their "render" line says otherwise.
    if (MeshNode* mesh = AsMeshNode(node))
        mesh->render = 1;
    // The name comes first, so that children find the node by it while its
    // lines are read.
    node->nameIndex = NameIndexFor(owner, name, *store);
    while (const char* raw = ReadTextLine()) {
        const char* line = SkipBlanks(raw);
        if (std::strncmp(line, "endnode", 7) == 0)
            break;
        // The result is dropped on purpose of tolerance: a line that no reader knows is skipped
        // and does not fail the node.
        ReadKindLine(node, line, store);
    }
    // Checked while the pointer is still the node that was read. An animation's mesh is replaced
    // by a plain node next, and its fault would go unnoticed.
    auto* mesh = AsMeshNode(node);
    if (mesh != nullptr && mesh->buildData != nullptr && !mesh->buildData->fault.empty())
        return Fail("node \"" + name + "\": " + mesh->buildData->fault);
    if (owner->GetRecordKind() == ModelGeometry::kKindAnimation && node->type != kNodeHeader)
        node = ReplaceWithPlainNode(node, static_cast<ModelAnimation*>(owner), *store);
    if (node->parent == nullptr && owner->rootNode != node)
        return Fail("node \"" + name + "\" has no parent and is not the root");
    node->number = static_cast<std::int16_t>(owner->nodeCount++);
    // Runs after the replacement, so an animation's mesh, light or emitter is by now a plain node
    // and is not built as its former kind.
    const std::string fault = PostProcessNode(node);
    if (!fault.empty())
        return Fail("node \"" + name + "\": " + fault);
    return true;
}

// A line whose first four characters are "node" begins a node block.
int ReadNodeBlockLine(ModelGeometry* owner, const char* line)
{
    // Returns 1 for a line that is not a node block as well, so unknown lines pass. A 0 means that
    // a block failed and g_error says why.
    if (std::strncmp(line, "node", 4) != 0)
        return 1;
    return ReadNodeBlock(line + 4, owner) ? 1 : 0;
}

void AddAnimationEvent(ModelAnimation* animation, float time, const std::string& name)
{
    AnimationEvent event;
    event.time = time;
    CopyWord(event.name, name);
    // Finds the first event that is not earlier than the new one, which keeps the list sorted by
    // time and puts a new event before older ones of equal time.
    std::uint32_t at = 0;
    while (at < animation->events.count && animation->events[at].time < time)
        ++at;
    // The append only makes room. With 0.1 0.5 and a new 0.3, the list becomes 0.1 0.5 0.3, the
    // shift makes it 0.1 0.5 0.5, and the write below gives 0.1 0.3 0.5. The shift runs backwards
    // because its ranges overlap.
    AppendToList(animation->events, event);
    std::copy_backward(animation->events.data + at, animation->events.end() - 1, animation->events.end());
    animation->events[at] = event;
}

void ReportFailure(const char* source, const std::string& message)
{
    const std::string text = std::string("ReadTextModel: ") + (source != nullptr ? source : "a text model") + ": " +
                             message;
    ReportExoWarning(__LINE__, __FILE_NAME__, text.c_str());
}

// The line with leading blanks and trailing line ends and blanks cut; empty
// for blank and comment lines.
std::string FramedLine(const char* raw)
{
    std::string line = SkipBlanks(raw);
    while (!line.empty() && std::strchr("\r\n\t ", line.back()) != nullptr)
        line.pop_back();
    if (!line.empty() && line[0] == '#')
        line.clear();
    return line;
}

} // namespace

TextModelStore::TextModelStore() = default;

// Walks the flat list of records instead of the tree, so nodes that were replaced or never linked
// are freed too. The members are still alive while this body runs, so the animations and names can
// be used until it ends.
TextModelStore::~TextModelStore()
{
    for (const auto& animation : animations)
        FreeList(animation->events);
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
        DestroyTextNode(*node);
}

namespace {

void DestroyTextNode(ModelNode* node)
{
    // Frees just the array of pointers. The children are records of the same store and are
    // destroyed in their own turn.
    FreeList(node->children);
    if (LightNode* light = AsLightNode(node); light != nullptr && node->type == kNodeLight) {
        for (char* name : light->flareTextureNames)
            delete[] name;
        FreeList(light->flareTextureNames);
        FreeList(light->flareSizes);
        FreeList(light->flarePositions);
        FreeList(light->flareColorShifts);
    }
    if (MeshNode* mesh = AsMeshNode(node)) {
        ReleaseMeshBuildData(mesh);
        FreeList(mesh->faces);
        FreeList(mesh->leftoverFaces);
        FreeList(mesh->indexCounts);
        FreeList(mesh->indexOffsets);
        FreeList(mesh->indexBuffers);
        delete[] mesh->vertexPositions;
    }
    if (SkinNode* skin = AsSkinNode(node)) {
        FreeList(skin->inverseRotations);
        FreeList(skin->inverseTranslations);
        FreeList(skin->boneConstantIndices);
        delete[] skin->boneMap;
    }
    if (AnimMeshNode* animated = AsAnimMeshNode(node)) {
        FreeList(animated->positionSamples);
        FreeList(animated->texCoordSamples);
    }
    if (DanglyNode* dangly = AsDanglyNode(node)) {
        FreeList(dangly->constraints);
        delete[] dangly->danglyPositions;
    }
    if (BladeNode* blade = AsGlowbladeNode(node)) {
        delete[] blade->bladePositions;
        delete[] blade->bladeTexCoords;
        delete[] blade->bladeNormals;
    }
    // Must come last, since every step above reads the record to find what it owns.
    DestroyNodeRecord(node);
}

} // namespace

int ParseModelLine(Model* model, const char* line)
{
    line = SkipBlanks(line);
    if (Keyword(line, "radius", [&](const char* value) { ParseFloat(value, model->radius); }) ||
        Keyword(line, "bmin", [&](const char* value) { ParseVector3(value, model->boundsMin); }) ||
        Keyword(line, "bmax", [&](const char* value) { ParseVector3(value, model->boundsMax); }))
        return 1;
    return ReadNodeBlockLine(model, line);
}

int ParseGeometryLine(ModelGeometry* geometry, const char* line)
{
    return ReadNodeBlockLine(geometry, SkipBlanks(line));
}

int ParseAnimationLine(ModelAnimation* animation, const char* line)
{
    line = SkipBlanks(line);
    if (std::strncmp(line, "animlength", 10) == 0) {
        char word[64] = {};
        float length = 0.0f;
        // Expects a name and then a number, as in "animlength walk 1.5". With the number alone,
        // just one value is read and the length stays as it was.
        if (std::sscanf(line + 10, "%63s %f", word, &length) == 2 && std::isfinite(length))
            animation->length = length;
        return 1;
    }
    if (std::strncmp(line, "event", 5) == 0) {
        float time = 0.0f;
        char name[64] = {};
        // The name may be missing, which gives an event with an empty name; the time may not.
        if (std::sscanf(line + 5, "%f %63s", &time, name) >= 1 && std::isfinite(time))
            AddAnimationEvent(animation, time, name);
        return 1;
    }
    if (Keyword(line, "length", [&](const char* value) { ParseFloat(value, animation->length); }) ||
        Keyword(line, "transtime", [&](const char* value) { ParseFloat(value, animation->transitionTime); }) ||
        Keyword(line, "animroot", [&](const char* value) {
            std::string word;
            if (ParseString(value, word) == 1)
                CopyWord(animation->rootNodeName, word);
        }))
        return 1;
    return ReadNodeBlockLine(animation, line);
}

bool ReadNodeKindLine(ModelNode* node, const char* line)
{
    if (node == nullptr || line == nullptr)
        return false;
    // A node without an owner has no store, so its "aabb" line is not read as a tree, while its
    // other lines work as usual.
    return ReadKindLine(node, SkipBlanks(line), node->owner != nullptr ? StoreOf(node->owner) : nullptr);
}

const std::string& GetTextModelError()
{
    // This is the live text and not a copy, so a caller that wants to keep it past the next
    // failure must copy it.
    return g_error;
}

std::vector<Vector>& TextureIndexList(int set)
{
    // Numbers outside 1 to 3 are pulled into range, so 0 gives the first list and 7 the third.
    return g_textureIndexLists[std::clamp(set, 1, 3) - 1];
}

Model* ReadTextModel(const char* source)
{
    Model* model = nullptr;
    ModelAnimation* animation = nullptr;
    std::string fault;
    bool ended = false;
    while (const char* raw = ReadTextLine()) {
        const std::string line = FramedLine(raw);
        if (line.empty())
            continue;
        const std::string keyword = ParseToken(line.c_str());
        if (model == nullptr) {
            char name[64] = {};
            // The first line that is neither blank nor a comment has to name the model. The name
            // is read with room to spare, so that one that is too long is refused and not silently
            // cut.
            if (keyword != "model" || std::sscanf(line.c_str() + 5, "%63s", name) != 1 ||
                std::strlen(name) > kMaxModelNameLength) {
                fault = "the text does not start with \"model <name>\"";
                break;
            }
            model = Model::CreateForReading(name);
            model->textStore = std::make_unique<TextModelStore>();
            continue;
        }
        if (keyword == "endmodel") {
            ended = true;
            break;
        }
        if (animation == nullptr && keyword == "anim") {
            auto& made = model->textStore->animations.emplace_back(std::make_unique<ModelAnimation>());
            animation = made.get();
            // The kind and the owner are set before any line of the animation is parsed, because
            // looking up the store and the name table depends on both.
            animation->kind = ModelGeometry::kKindAnimation;
            animation->owner = model;
            char name[64] = {};
            std::sscanf(line.c_str() + 4, "%63s", name);
            CopyWord(animation->name, name);
            model->animations.push_back(animation);
            continue;
        }
        if (animation != nullptr && keyword == "endanim") {
            animation = nullptr;
            continue;
        }
        const int read = animation != nullptr ? ParseAnimationLine(animation, line.c_str())
                                              : ParseModelLine(model, line.c_str());
        if (read == 0) {
            fault = g_error;
            break;
        }
    }
    // A read that broke off inside a node may have left indices behind, and they would otherwise
    // be applied to a mesh of the next model.
    for (std::vector<Vector>& list : g_textureIndexLists)
        list.clear();
    // Each of these checks applies only while no fault is known, so the first cause is the one
    // reported.
    if (fault.empty() && model != nullptr && !ended)
        fault = "the text has no \"endmodel\"";
    if (fault.empty() && model != nullptr && model->rootNode == nullptr)
        fault = "the model has no root node";
    if (model == nullptr && fault.empty())
        fault = "the text is empty";
    if (!fault.empty()) {
        ReportFailure(source, fault);
        // A refused model is destroyed whole, with the nodes read so far, and the caller gets
        // null. On success the caller receives the model as a plain pointer.
        if (model != nullptr)
            model->Destroy();
        return nullptr;
    }
    return model;
}
