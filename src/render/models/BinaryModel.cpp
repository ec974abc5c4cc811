/*
 * Turns the bytes of a binary model resource into a Model whose nodes, names, faces and animations
 * live in one fixed-size arena. ReadBinaryModel checks the resource header, makes the arena and
 * runs one BinaryModelReader over the image; Read takes header, vertex data, names, animations and
 * node tree in that order, since later steps check against earlier ones. A node is first converted
 * into a record kept by its offset, then relocated, which turns its stored offsets into arena
 * copies. Index groups are queued and uploaded in one buffer at the end. One failed check refuses
 * the whole model.
 */
#include "render/models/BinaryModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "exobase/CExoSystem.h"
#include "platform/Preferences.h"
#include "render/device/RequestPool.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Part.h"
#include "render/scene/PartFields.h"
#include "render/textures/Texture.h"
#include "resources/ByteReader.h"

namespace L = BinaryModelLayout;

namespace {

// A path from the root deeper than this is taken for a damaged file.
constexpr int kMaxTreeDepth = 1000;
// Buffer requests of model geometry are written once and drawn often.
constexpr int kStaticBufferUsage = 2;
constexpr int kBladeIndexUsage = 0x1012;
constexpr int kBladeVertexUsage = 0x1010;
// The integer preference that once chose how index byte order was fixed; a
// little-endian host reads it and changes nothing.
constexpr const char* kIndexSwapPreference = "ATIMagic";
constexpr int kIndexSwapDefault = 32;

// The process-wide relocation state: every arena by number, and the stack of
// arenas being filled (a supermodel is read while its model is).
struct RelocationState {
    // Held by pointer so that an arena keeps its address when the vector grows; a reader holds a
    // reference to its arena while a nested read adds another.
    std::vector<std::unique_ptr<ModelArena>> arenas;
    std::vector<ModelArena*> current;
    // Counts up for each arena made, so a refused model uses up a number too.
    int nextNumber = 1;
};

RelocationState& Relocation()
{
    static RelocationState state;
    return state;
}

// One list field of the image: offset of the first element and the count.
struct ListField {
    std::uint32_t offset = 0;
    std::uint32_t count = 0;
};

// Reads one image once. It keeps pointers into the caller's bytes, which must stay in place until
// Read returns; whatever outlasts the read is copied into the arena, the model or a buffer
// request.
class BinaryModelReader {
public:
    BinaryModelReader(const ByteReader& image, const ByteReader& vertexData, ModelArena& arena)
        : m_image(image), m_bytes(image.GetBytes(0, image.GetSize())), m_vertexData(vertexData), m_arena(arena)
    {
    }

    // The model, or null with the reason in GetReason.
    Model* Read();
    const std::string& GetReason() const { return m_reason; }

private:
    // Keeps the first reason only, which is the one nearest the failed check; a caller further out
    // may refuse again without hiding it. Returns false so that a check can end with "return
    // Refuse(...)".
    bool Refuse(const std::string& reason)
    {
        if (m_reason.empty())
            m_reason = reason;
        return false;
    }

    // Values of the image; each refuses the model when it lies outside.
    // Inline, as a model reads thousands of them.
    template <class T>
    bool Value(std::uint64_t at, T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        // Compares by subtraction, so a huge offset cannot wrap past the test: with 100 bytes, a
        // 4-byte value at 98 has 2 left and is refused. Copying by memcpy below lets a field lie
        // at any alignment.
        if (at > m_image.GetSize() || m_image.GetSize() - at < sizeof(T))
            return Refuse("a field lies past the image");
        std::memcpy(&value, m_bytes + at, sizeof(T));
        return true;
    }
    bool U8(std::uint64_t at, std::uint8_t& value) { return Value(at, value); }
    bool U16(std::uint64_t at, std::uint16_t& value) { return Value(at, value); }
    bool U32(std::uint64_t at, std::uint32_t& value) { return Value(at, value); }
    bool I32(std::uint64_t at, std::int32_t& value) { return Value(at, value); }
    bool F32(std::uint64_t at, float& value) { return Value(at, value); }
    bool VectorAt(std::uint64_t at, Vector& value);
    // A zero-terminated text field of width bytes.
    bool Text(std::uint64_t at, char* out, std::size_t width);
    // Count records of size bytes at offset lie inside the image.
    bool CheckRange(std::uint64_t offset, std::uint64_t count, std::uint64_t size, const char* what);
    bool List(std::uint64_t at, std::uint64_t elementSize, ListField& list, const char* what);

    template <class T>
    T* NewRecord();
    template <class T>
    T* NewArray(std::uint64_t count);
    // Copies count plain records of T from the image.
    template <class T>
    bool CopyArray(std::uint32_t offset, std::uint64_t count, T*& out, const char* what);
    template <class T>
    bool CopyList(std::uint64_t at, ModelList<T>& out, const char* what);
    // An arena copy of the zero-terminated text at offset.
    bool CopyName(std::uint32_t offset, char*& out);
    bool CopyNameList(std::uint64_t at, ModelList<char*>& out, std::vector<const char*>* names);

    bool ReadModelHeader(Model& model);
    bool ReadVertexData(Model& model);
    bool ReadAnimation(Model& model, std::uint32_t offset);

    ModelNode* ConvertNode(std::uint32_t offset);
    bool ReadNodeBase(std::uint32_t offset, ModelNode& node);
    bool ReadLight(std::uint32_t offset, LightNode& light);
    bool ReadEmitter(std::uint32_t offset, EmitterNode& emitter);
    bool ReadReference(std::uint32_t offset, ReferenceNode& reference);
    bool ReadMeshFields(std::uint32_t offset, MeshNode& mesh);

    // Walks the tree under a converted node, depth first.
    bool RelocateTree(ModelNode& node, std::uint32_t offset, ModelGeometry& owner, int depth);
    bool RelocateNode(ModelNode& node, std::uint32_t offset, ModelGeometry& owner);
    bool RelocateControllers(ModelNode& node, std::uint32_t offset);
    bool RelocateLight(LightNode& light, std::uint32_t offset);
    bool RelocateMesh(MeshNode& mesh, std::uint32_t offset);
    bool CheckVertexLayout(const MeshNode& mesh);
    bool CheckFaces(const MeshNode& mesh);
    // Checks an index group and queues it for the model's index request;
    // its count is padded to whole pairs.
    bool QueueIndexGroup(const MeshNode& mesh, std::uint32_t& offset, std::int32_t& count,
                         std::int32_t& handle);
    // Copies every queued group into one index request, once the whole
    // model has been read.
    bool UploadIndexGroups();
    bool RelocateSkin(SkinNode& skin, std::uint32_t offset);
    bool RelocateDangly(DanglyNode& dangly, std::uint32_t offset);
    bool RelocateGlowblade(BladeNode& blade, std::uint32_t offset);
    AabbTreeNode* ConvertAabbTree(std::uint32_t offset, const MeshNode& mesh, int depth);

    ByteReader m_image;
    // The image's bytes, read through Value's bounds check.
    const std::uint8_t* m_bytes;
    ByteReader m_vertexData;
    ModelArena& m_arena;
    // Null until the header's first checks have passed; the reading functions below Read rely on
    // it being set.
    Model* m_model = nullptr;
    std::string m_reason;
    // The records on the path from the root being walked; a node already
    // relocated has its owner set.
    std::vector<std::uint32_t> m_nodePath;
    // The same kind of path for the face tree being converted. Each successful conversion removes
    // its own entry, so it is empty again between trees.
    std::vector<std::uint32_t> m_aabbPath;
    // The part of the vertex data that belongs to this model. ReadVertexData sets it, and mesh
    // layouts are checked against its size, so it must be read before the first mesh.
    std::uint32_t m_sliceOffset = 0;
    std::uint32_t m_sliceSize = 0;

    // An index group waiting for the model's index request: its stored
    // indices in the image and the mesh fields that receive its place.
    struct QueuedIndexGroup {
        // Points into the image and is not a copy, so the image has to last until
        // UploadIndexGroups has run.
        const std::uint8_t* source = nullptr;
        // The number of indices before padding; an odd number tells the upload to write the last
        // one twice.
        std::uint64_t stored = 0;
        // This and the handle point at fields of arena records, which stay where they are once
        // allocated.
        std::uint32_t* offset = nullptr;
        std::int32_t* handle = nullptr;
    };
    std::vector<QueuedIndexGroup> m_indexGroups;
    // Total size of the queued groups with their padding, which becomes the size of the one
    // request.
    std::uint64_t m_indexBytes = 0;
};

bool BinaryModelReader::VectorAt(std::uint64_t at, Vector& value)
{
    return F32(at, value.x) && F32(at + 4, value.y) && F32(at + 8, value.z);
}

// Copies the whole field, bytes after the terminator included. The terminator is looked for first,
// so a field filled to its last byte is refused rather than left as an open-ended string.
bool BinaryModelReader::Text(std::uint64_t at, char* out, std::size_t width)
{
    const std::uint8_t* bytes = m_image.GetBytes(at, width);
    if (bytes == nullptr)
        return Refuse("a name lies past the image");
    if (std::memchr(bytes, 0, width) == nullptr)
        return Refuse("a name has no terminator within its " + std::to_string(width) + " bytes");
    std::memcpy(out, bytes, width);
    return true;
}

// An empty range passes whatever its offset says. With a count above zero, offset 0 counts as no
// data and is refused, as the image's header starts there.
bool BinaryModelReader::CheckRange(std::uint64_t offset, std::uint64_t count, std::uint64_t size,
                                   const char* what)
{
    if (count == 0)
        return true;
    if (offset == 0 || !ByteReader::FitsRecords(offset, count, size, m_image.GetSize()))
        return Refuse(std::string(what) + " outside the image");
    return true;
}

// A list is stored as an offset followed by a count. Where lists follow each other they are 12
// bytes apart, and the third word is not read.
bool BinaryModelReader::List(std::uint64_t at, std::uint64_t elementSize, ListField& list, const char* what)
{
    return U32(at, list.offset) && U32(at + 4, list.count) &&
           CheckRange(list.offset, list.count, elementSize, what);
}

// Makes one value-initialised T in the arena, so fields the image does not fill keep their
// defaults. Its memory goes with the arena and no destructor runs, which the assertion makes
// harmless.
template <class T>
T* BinaryModelReader::NewRecord()
{
    static_assert(std::is_trivially_destructible_v<T>, "arena records are never destroyed");
    void* room = m_arena.Allocate(sizeof(T), alignof(T));
    if (room == nullptr) {
        Refuse("the model does not fit its arena");
        return nullptr;
    }
    return new (room) T();
}

// Room for count elements, left unset: the caller has to fill each one before it is read.
template <class T>
T* BinaryModelReader::NewArray(std::uint64_t count)
{
    static_assert(std::is_trivially_destructible_v<T>, "arena records are never destroyed");
    // Dividing the arena's size first keeps count * sizeof(T) from overflowing before Allocate can
    // judge it.
    void* room = count <= m_arena.size / sizeof(T) ? m_arena.Allocate(count * sizeof(T), alignof(T)) : nullptr;
    if (room == nullptr) {
        Refuse("the model does not fit its arena");
        return nullptr;
    }
    return static_cast<T*>(room);
}

// An empty array gives a null pointer and success. The range is checked before room is taken, so a
// damaged count is refused as lying outside the image, not as a full arena.
template <class T>
bool BinaryModelReader::CopyArray(std::uint32_t offset, std::uint64_t count, T*& out, const char* what)
{
    static_assert(std::is_trivially_copyable_v<T>);
    out = nullptr;
    if (count == 0)
        return true;
    if (!CheckRange(offset, count, sizeof(T), what))
        return false;
    out = NewArray<T>(count);
    if (out == nullptr)
        return false;
    // The bytes are taken as they stand, so T must have exactly the stored layout, and values
    // inside the records are unchecked until the caller looks at them.
    std::memcpy(static_cast<void*>(out), m_image.GetBytes(offset, count * sizeof(T)), count * sizeof(T));
    return true;
}

template <class T>
bool BinaryModelReader::CopyList(std::uint64_t at, ModelList<T>& out, const char* what)
{
    ListField list;
    if (!List(at, sizeof(T), list, what) || !CopyArray(list.offset, list.count, out.data, what))
        return false;
    // The count is set only after the copy, so a list that failed stays empty. Capacity equals
    // count, as nothing is added to it later here.
    out.count = out.capacity = list.count;
    return true;
}

// Unlike Text, the name has no fixed width: the terminator is searched for up to the end of the
// image, and offset 0 is refused.
bool BinaryModelReader::CopyName(std::uint32_t offset, char*& out)
{
    const std::uint64_t size = m_image.GetSize();
    const std::uint8_t* start = offset != 0 ? m_image.GetBytes(offset, 1) : nullptr;
    if (start == nullptr)
        return Refuse("a name lies outside the image");
    const void* end = std::memchr(start, 0, size - offset);
    if (end == nullptr)
        return Refuse("a name runs past the image");
    const std::size_t length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - start);
    // One byte more than the length, so that the terminator is copied along: "torch" takes 6
    // bytes.
    out = NewArray<char>(length + 1);
    if (out == nullptr)
        return false;
    std::memcpy(out, start, length + 1);
    return true;
}

// Reads a list of offsets, each leading to a name, and builds an array of pointers to arena
// copies. When names is given it receives the same pointers, which are valid only as long as the
// arena.
bool BinaryModelReader::CopyNameList(std::uint64_t at, ModelList<char*>& out, std::vector<const char*>* names)
{
    ListField list;
    if (!List(at, 4, list, "name offsets"))
        return false;
    if (list.count == 0)
        return true;
    out.data = NewArray<char*>(list.count);
    if (out.data == nullptr)
        return false;
    if (names != nullptr)
        names->reserve(list.count);
    for (std::uint32_t i = 0; i < list.count; ++i) {
        std::uint32_t nameOffset = 0;
        if (!U32(list.offset + 4ull * i, nameOffset) || !CopyName(nameOffset, out.data[i]))
            return false;
        if (names != nullptr)
            names->push_back(out.data[i]);
    }
    out.count = out.capacity = list.count;
    return true;
}

// On success the model is complete and already in the cache. On failure null is returned, and a
// model that had been made is destroyed again.
Model* BinaryModelReader::Read()
{
    char name[L::kNameSize];
    // Refuse gives false, and the comma turns that into the null pointer this function returns.
    if (m_image.GetSize() < L::kModelHeaderSize)
        return Refuse("the image is shorter than its header"), nullptr;
    if (!Text(8, name, sizeof name))
        return nullptr;
    std::uint8_t kind = 0;
    if (!U8(76, kind))
        return nullptr;
    if (kind != ModelGeometry::kKindModel)
        return Refuse("the image does not start with a model"), nullptr;

    // Chooses how index byte order is fixed, which a little-endian host
    // never needs; read once a model rather than once a mesh.
    static_cast<void>(Zel::GetPrefInt(kIndexSwapPreference, kIndexSwapDefault));

    // The tables grow to about the node count; no more than the image can
    // hold is reserved whatever the header says.
    std::uint32_t nodeCount = 0;
    if (!U32(44, nodeCount))
        return nullptr;
    const std::size_t expected = std::min<std::uint64_t>(nodeCount, m_image.GetSize() / L::kNodeSize);
    m_arena.nodes.reserve(expected);

    // The checks above may simply return, as there is no model yet. From here on a failure has to
    // reach the Destroy call below.
    m_model = Model::CreateForReading(name);
    m_model->kind = ModelGeometry::kKindModel | ModelGeometry::kBinaryKindFlag;
    // Model and arena are linked both ways before anything more can fail: ReleaseModelArena finds
    // the arena through its model pointer.
    m_model->arena = &m_arena;
    m_arena.model = m_model;
    // Headers are kept by their offset in the image, and the model's own is at 0.
    m_arena.headers[0] = m_model;

    // The steps run left to right and stop at the first failure. The order matters: mesh checks
    // need the slice size from ReadVertexData, nodes check their name index against nodeNames, and
    // the index upload needs every group queued.
    const bool complete = ReadModelHeader(*m_model) && ReadVertexData(*m_model) && [this] {
        // Only the pointers copied into nodeNames are kept. The list's own array lies in the
        // arena, so dropping the list leaks nothing.
        ModelList<char*> names;
        return CopyNameList(184, names, &m_model->nodeNames);
    }() && [this] {
        ListField animations;
        if (!List(88, 4, animations, "animation offsets"))
            return false;
        for (std::uint32_t i = 0; i < animations.count; ++i) {
            std::uint32_t offset = 0;
            if (!U32(animations.offset + 4ull * i, offset) || !ReadAnimation(*m_model, offset))
                return false;
        }
        return true;
    }() && [this] {
        std::uint32_t animationRoot = 0;
        if (!U32(168, animationRoot))
            return false;
        // Only converted here, not relocated. A walk that reaches the same offset gets this very
        // record from ConvertNode and completes it.
        if (animationRoot != 0 && (m_model->animationRootNode = ConvertNode(animationRoot)) == nullptr)
            return false;
        std::uint32_t root = 0;
        if (!U32(40, root))
            return false;
        // A model without a node tree is accepted and keeps a null root.
        if (root == 0)
            return true;
        m_model->rootNode = ConvertNode(root);
        return m_model->rootNode != nullptr && RelocateTree(*m_model->rootNode, root, *m_model, 1);
    }() && UploadIndexGroups();

    if (!complete) {
        // A tree left half relocated is not walked when the model goes: what
        // its nodes hold outside the arena is in the model's own lists.
        m_model->rootNode = nullptr;
        // Child lists get their count before their slots are filled, so a walk through an
        // unfinished tree could follow pointers that were never set.
        m_model->animationRootNode = nullptr;
        for (ModelAnimation* animation : m_model->animations)
            if (animation != nullptr)
                animation->rootNode = nullptr;
        m_model->Destroy();
        return nullptr;
    }
    // Added only once complete, so the cache is never handed a model that is refused afterwards.
    AddModelToCache(m_model);
    return m_model;
}

// The header is at the start of the image, so its fields are read at absolute offsets.
bool BinaryModelReader::ReadModelHeader(Model& model)
{
    char superModel[L::kNameSize];
    if (!U32(44, model.nodeCount) || !U16(80, model.classification) || !U8(82, model.modelByte) ||
        !U8(83, model.meshPartByte) || !VectorAt(104, model.boundsMin) || !VectorAt(116, model.boundsMax) ||
        !F32(128, model.radius) || !F32(132, model.animationScale) || !Text(136, superModel, sizeof superModel))
        return false;
    // The stored reference count belongs to the program that wrote the
    // image; a model starts here with none.
    model.superModelName = superModel;
    // Finding no supermodel is not a refusal: the model goes on with a null pointer. Finding one
    // may mean reading it now, with a reader and an arena of its own.
    model.superModel = FindSuperModel(model.GetName(), superModel);
    if (model.superModel != nullptr)
        model.superModel->AddReference();
    return true;
}

// Several checks later depend on the slice read here. It is checked against the vertex data before
// a buffer is made or a byte is copied.
bool BinaryModelReader::ReadVertexData(Model& model)
{
    if (!U32(172, m_sliceOffset) || !U32(176, m_sliceSize))
        return false;
    if (!ByteReader::Fits(m_sliceOffset, m_sliceSize, m_vertexData.GetSize()))
        return Refuse("the vertex-data slice lies outside the vertex data");
    model.vertexDataSize = m_sliceSize;
    const GLRender::RequestHandle handle =
        RequestPoolAlloc(false, m_sliceSize, kStaticBufferUsage, 0, nullptr);
    // Without a buffer request the model is still accepted; the meshes keep their geometry in the
    // arena, and the model's vertex buffer is left unset.
    if (handle == GLRender::kNoRequest)
        return true;
    if (void* buffer = RequestPoolLock(handle, 0, 0, GLRender::kLockWrite)) {
        std::memcpy(buffer, m_vertexData.GetBytes(m_sliceOffset, m_sliceSize), m_sliceSize);
        RequestPoolUnlock(handle);
    }
    model.vertexBuffer = handle;
    model.bufferHandles.push_back(handle);
    return true;
}

// Reads one animation: header fields, events, then its own node tree, whose nodes get the
// animation as owner and not the model.
bool BinaryModelReader::ReadAnimation(Model& model, std::uint32_t offset)
{
    if (!CheckRange(offset, 1, L::kAnimationHeaderSize, "an animation header"))
        return false;
    // Listing one header twice would make a second animation over nodes that already belong to the
    // first, and RelocateTree passes over nodes that have an owner.
    if (m_arena.headers.count(offset) != 0)
        return Refuse("two animations share one header");
    auto* animation = NewRecord<ModelAnimation>();
    if (animation == nullptr)
        return false;
    m_arena.headers[offset] = animation;
    std::uint32_t root = 0;
    if (!Text(offset + 8, animation->name, sizeof animation->name) || !U32(offset + 40, root) ||
        !U32(offset + 44, animation->nodeCount) || !F32(offset + 80, animation->length) ||
        !F32(offset + 84, animation->transitionTime) ||
        !Text(offset + 88, animation->rootNodeName, sizeof animation->rootNodeName) ||
        !CopyList(offset + 120, animation->events, "animation events"))
        return false;
    animation->kind = ModelGeometry::kKindAnimation | ModelGeometry::kBinaryKindFlag;
    animation->owner = &model;
    // CopyList took the events as raw bytes, so their names never went through Text and need their
    // terminator checked here.
    for (const AnimationEvent& event : animation->events)
        if (std::memchr(event.name, 0, sizeof event.name) == nullptr)
            return Refuse("an animation event name has no terminator");
    if (root != 0) {
        animation->rootNode = ConvertNode(root);
        if (animation->rootNode == nullptr || !RelocateTree(*animation->rootNode, root, *animation, 1))
            return false;
    }
    // Added last, so an animation that failed part way is not in the model's list and goes with
    // the arena.
    model.animations.push_back(animation);
    return true;
}

// Gives the record for the node at offset, making it on the first call and returning the same one
// afterwards. That is how a parent link and a child list come to point at one object. Only fixed
// fields are filled in; lists, children and owner wait for relocation.
ModelNode* BinaryModelReader::ConvertNode(std::uint32_t offset)
{
    const auto found = m_arena.nodes.find(offset);
    if (found != m_arena.nodes.end())
        return found->second;
    std::uint16_t type = 0;
    // The size common to all nodes is checked before the type is read; the larger kinds check
    // their own size once the type is known.
    if (!CheckRange(offset, 1, L::kNodeSize, "a node") || !U16(offset, type))
        return nullptr;

    ModelNode* node = nullptr;
    bool read = false;
    switch (type) {
    case kNodeHeader:
        node = NewRecord<ModelNode>();
        read = node != nullptr && ReadNodeBase(offset, *node);
        break;
    case kNodeLight: {
        auto* light = NewRecord<LightNode>();
        node = light;
        read = light != nullptr && ReadNodeBase(offset, *light) && ReadLight(offset, *light);
        break;
    }
    case kNodeEmitter: {
        auto* emitter = NewRecord<EmitterNode>();
        node = emitter;
        read = emitter != nullptr && ReadNodeBase(offset, *emitter) && ReadEmitter(offset, *emitter);
        break;
    }
    case kNodeReference: {
        auto* reference = NewRecord<ReferenceNode>();
        node = reference;
        read = reference != nullptr && ReadNodeBase(offset, *reference) && ReadReference(offset, *reference);
        break;
    }
    case kNodeTriMesh:
    case kNodeSkin:
    case kNodeDangly:
    case kNodeAabb:
    case kNodeGlowblade: {
        MeshNode* mesh = nullptr;
        // The plain mesh size, replaced below for the kinds that store more fields after it.
        std::uint32_t size = L::kMeshSize;
        if (type == kNodeSkin) {
            mesh = NewRecord<SkinNode>();
            size = L::kSkinSize;
        } else if (type == kNodeDangly) {
            mesh = NewRecord<DanglyNode>();
            size = L::kDanglySize;
        } else if (type == kNodeAabb) {
            mesh = NewRecord<AabbNode>();
            size = L::kAabbSize;
        } else if (type == kNodeGlowblade) {
            mesh = NewRecord<BladeNode>();
            size = L::kGlowbladeSize;
        } else {
            mesh = NewRecord<MeshNode>();
        }
        node = mesh;
        // Checks the full size of the kind, not just the mesh part, before any field is read, so a
        // skin cut short is refused here and not during relocation.
        read = mesh != nullptr && CheckRange(offset, 1, size, "a mesh node") && ReadNodeBase(offset, *mesh) &&
               ReadMeshFields(offset, *mesh);
        break;
    }
    default:
        Refuse("a node has the type " + std::to_string(type) + ", which this form does not carry");
        return nullptr;
    }
    if (!read)
        return nullptr;
    // Registered only when every fixed field was read and checked; a failed record is never handed
    // out again.
    m_arena.nodes[offset] = node;
    return node;
}

bool BinaryModelReader::ReadNodeBase(std::uint32_t offset, ModelNode& node)
{
    std::uint16_t number = 0;
    // The quaternion is stored with w first: w at 28, then x, y and z at 32, 36 and 40.
    if (!U16(offset, node.type) || !U16(offset + 2, number) || !U32(offset + 4, node.nameIndex) ||
        !VectorAt(offset + 16, node.position) || !F32(offset + 28, node.orientation.w) ||
        !F32(offset + 32, node.orientation.x) || !F32(offset + 36, node.orientation.y) ||
        !F32(offset + 40, node.orientation.z))
        return false;
    // Read as unsigned and reinterpreted, so a stored 0xFFFF becomes -1.
    node.number = static_cast<std::int16_t>(number);
    // A table of 5 names allows indices 0 to 4. This is why the names are read before the first
    // node is converted.
    if (node.nameIndex >= m_model->nodeNames.size())
        return Refuse("a node's name index " + std::to_string(node.nameIndex) + " is past the name table");
    return true;
}

// Takes only the light's single values. Its lists of names, sizes, positions and colour shifts, at
// 96 to 143, are left to RelocateLight.
bool BinaryModelReader::ReadLight(std::uint32_t offset, LightNode& light)
{
    if (!CheckRange(offset, 1, L::kLightSize, "a light node"))
        return false;
    return F32(offset + 80, light.flareRadius) && I32(offset + 144, light.lightPriority) &&
           I32(offset + 148, light.ambientOnly) && I32(offset + 152, light.dynamicType) &&
           I32(offset + 156, light.affectDynamic) && I32(offset + 160, light.shadow) &&
           I32(offset + 164, light.generateFlare) && I32(offset + 168, light.fadingLight);
}

bool BinaryModelReader::ReadEmitter(std::uint32_t offset, EmitterNode& emitter)
{
    if (!CheckRange(offset, 1, L::kEmitterSize, "an emitter node"))
        return false;
    std::uint16_t renderOrder = 0;
    const bool read =
        F32(offset + 80, emitter.deadSpace) && F32(offset + 84, emitter.blastRadius) &&
        F32(offset + 88, emitter.blastLength) && I32(offset + 92, emitter.numBranches) &&
        I32(offset + 96, emitter.controlPointSmoothing) && I32(offset + 100, emitter.xGrid) &&
        I32(offset + 104, emitter.yGrid) && I32(offset + 108, emitter.spawnType) &&
        Text(offset + 112, emitter.update, sizeof emitter.update) &&
        Text(offset + 144, emitter.render, sizeof emitter.render) &&
        Text(offset + 176, emitter.blend, sizeof emitter.blend) &&
        Text(offset + 208, emitter.texture, sizeof emitter.texture) &&
        Text(offset + 240, emitter.chunkName, sizeof emitter.chunkName) &&
        I32(offset + 256, emitter.twoSidedTexture) && I32(offset + 260, emitter.loop) &&
        U16(offset + 264, renderOrder) && U8(offset + 266, emitter.frameBlending) &&
        Text(offset + 267, emitter.depthTextureName, sizeof emitter.depthTextureName) &&
        U32(offset + 300, emitter.flags);
    // Also runs after a failed read, which does no harm because the caller then drops the record.
    emitter.renderOrder = static_cast<std::int16_t>(renderOrder);
    return read;
}

bool BinaryModelReader::ReadReference(std::uint32_t offset, ReferenceNode& reference)
{
    return CheckRange(offset, 1, L::kReferenceSize, "a reference node") &&
           Text(offset + 80, reference.refModel, sizeof reference.refModel) &&
           I32(offset + 112, reference.reattachable);
}

// Takes the mesh's fixed fields and checks its vertex layout; faces, positions and indices follow
// in RelocateMesh. Skins, danglies, face-tree meshes and blades all pass through here too.
bool BinaryModelReader::ReadMeshFields(std::uint32_t offset, MeshNode& mesh)
{
    std::uint16_t vertexCount = 0;
    std::uint16_t textureCount = 0;
    if (!VectorAt(offset + 100, mesh.boundsMin) || !VectorAt(offset + 112, mesh.boundsMax) ||
        !F32(offset + 124, mesh.radius) || !VectorAt(offset + 128, mesh.averagePoint) ||
        !VectorAt(offset + 140, mesh.diffuse) || !VectorAt(offset + 152, mesh.ambient) ||
        !I32(offset + 164, mesh.transparencyHint) || !Text(offset + 168, mesh.texture0, sizeof mesh.texture0) ||
        !Text(offset + 200, mesh.texture1, sizeof mesh.texture1) || !U32(offset + 304, mesh.primitiveKind) ||
        !I32(offset + 312, mesh.animateUV) || !F32(offset + 316, mesh.uvDirectionX) ||
        !F32(offset + 320, mesh.uvDirectionY) || !F32(offset + 324, mesh.uvJitter) ||
        !F32(offset + 328, mesh.uvJitterSpeed) || !I32(offset + 332, mesh.vertexStride) ||
        !U32(offset + 336, mesh.vertexFlags) || !U16(offset + 384, vertexCount) ||
        !U16(offset + 386, textureCount) || !U8(offset + 388, mesh.lightMapped) ||
        !U8(offset + 389, mesh.rotateTexture) || !U8(offset + 390, mesh.backgroundGeometry) ||
        !U8(offset + 391, mesh.shadow) || !U8(offset + 392, mesh.beaming) || !U8(offset + 393, mesh.render) ||
        !F32(offset + 396, mesh.surfaceArea) || !F32(offset + 400, mesh.meshValue400) ||
        !I32(offset + 404, mesh.vertexDataOffset))
        return false;
    for (int slot = 0; slot < MeshNode::kComponentSlots; ++slot)
        if (!I32(offset + 340 + 4ull * slot, mesh.componentOffsets[slot]))
            return false;
    mesh.vertexCount = static_cast<std::int16_t>(vertexCount);
    mesh.textureCount = static_cast<std::int16_t>(textureCount);
    // The count is a signed 16-bit value, so a stored 32768 or more turns negative and is refused.
    // Later code widens the count to unsigned and relies on it not being negative.
    if (mesh.vertexCount < 0)
        return Refuse("a mesh has a negative vertex count");
    return CheckVertexLayout(mesh);
}

bool BinaryModelReader::CheckVertexLayout(const MeshNode& mesh)
{
    // Without vertices the offset, stride and components are not looked at, whatever they hold.
    if (mesh.vertexCount == 0)
        return true;
    if (mesh.vertexStride <= 0 || mesh.vertexDataOffset < 0)
        return Refuse("a mesh's vertex layout is empty or negative");
    // The offset counts from the start of the model's slice. For example, 10 vertices of 32 bytes
    // at offset 64 end at 64 + 320 = 384, which must not exceed the slice size. The sum is 64 bits
    // wide, so it cannot wrap.
    const std::uint64_t end = static_cast<std::uint64_t>(mesh.vertexDataOffset) +
                              static_cast<std::uint64_t>(mesh.vertexCount) * static_cast<std::uint64_t>(mesh.vertexStride);
    if (end > m_sliceSize)
        return Refuse("a mesh's vertices lie past the vertex data");
    // A component offset counts from the start of a vertex, and -1 marks a component the mesh does
    // not have.
    for (const std::int32_t component : mesh.componentOffsets)
        if (component != -1 && (component < 0 || component >= mesh.vertexStride))
            return Refuse("a mesh's vertex component lies outside its vertex");
    return true;
}

// Relocates the node, then converts and walks each child in stored order. The owner passed down,
// the model or an animation, is the same for the whole tree.
bool BinaryModelReader::RelocateTree(ModelNode& node, std::uint32_t offset, ModelGeometry& owner, int depth)
{
    // A child two parents share is relocated once.
    if (node.owner != nullptr)
        return true;
    // Removed again only on success; a failure ends the whole read, so the path is not used after
    // it.
    m_nodePath.push_back(offset);
    if (!RelocateNode(node, offset, owner))
        return false;

    ListField children;
    if (!List(offset + 44, 4, children, "child offsets"))
        return false;
    if (children.count != 0) {
        node.children.data = NewArray<ModelNode*>(children.count);
        if (node.children.data == nullptr)
            return false;
        node.children.count = node.children.capacity = children.count;
    }
    for (std::uint32_t i = 0; i < children.count; ++i) {
        std::uint32_t childOffset = 0;
        if (!U32(children.offset + 4ull * i, childOffset))
            return false;
        // Has to come before the child is walked: an ancestor already has its owner, so
        // RelocateTree would take it for a shared child and accept the loop.
        if (std::find(m_nodePath.begin(), m_nodePath.end(), childOffset) != m_nodePath.end())
            return Refuse("a node is its own ancestor");
        // Bounds the recursion. The root has depth 1, so a node at depth 1000 may exist but may
        // not have children.
        if (depth >= kMaxTreeDepth)
            return Refuse("the node tree is deeper than " + std::to_string(kMaxTreeDepth));
        ModelNode* child = ConvertNode(childOffset);
        if (child == nullptr || !RelocateTree(*child, childOffset, owner, depth + 1))
            return false;
        // Filled in only after the child's own subtree succeeded.
        node.children.data[i] = child;
    }
    m_nodePath.pop_back();
    return true;
}

// Fills in what the image stores as offsets: the parent, the controllers, then what the node's
// kind adds.
bool BinaryModelReader::RelocateNode(ModelNode& node, std::uint32_t offset, ModelGeometry& owner)
{
    // The owner doubles as the mark of a visited node, so it is set before anything else is
    // followed.
    node.owner = &owner;
    std::uint32_t parent = 0;
    if (!U32(offset + 12, parent))
        return false;
    // The parent may not have been walked yet. ConvertNode gives its record all the same, and a
    // later walk to that offset completes the same one.
    if (parent != 0 && (node.parent = ConvertNode(parent)) == nullptr)
        return false;
    if (!RelocateControllers(node, offset))
        return false;

    switch (node.type) {
    case kNodeLight:
        return RelocateLight(static_cast<LightNode&>(node), offset);
    case kNodeTriMesh:
        return RelocateMesh(static_cast<MeshNode&>(node), offset);
    case kNodeSkin:
        return RelocateMesh(static_cast<MeshNode&>(node), offset) &&
               RelocateSkin(static_cast<SkinNode&>(node), offset);
    case kNodeDangly:
        return RelocateMesh(static_cast<MeshNode&>(node), offset) &&
               RelocateDangly(static_cast<DanglyNode&>(node), offset);
    case kNodeAabb: {
        auto& aabb = static_cast<AabbNode&>(node);
        std::uint32_t root = 0;
        // The mesh must be relocated first, because ConvertAabbTree checks each face index against
        // the number of faces loaded.
        if (!RelocateMesh(aabb, offset) || !U32(offset + 412, root))
            return false;
        return root == 0 || (aabb.treeRoot = ConvertAabbTree(root, aabb, 1)) != nullptr;
    }
    case kNodeGlowblade:
        return RelocateMesh(static_cast<MeshNode&>(node), offset) &&
               RelocateGlowblade(static_cast<BladeNode&>(node), offset);
    default:
        return true;
    }
}

// Copies the node's controllers and their shared key data, checks that each controller's keys lie
// inside that data, and closes the gaps left by dropped controllers.
bool BinaryModelReader::RelocateControllers(ModelNode& node, std::uint32_t offset)
{
    if (!CopyList(offset + 56, node.controllers, "controllers") ||
        !CopyList(offset + 68, node.controllerData, "controller data"))
        return false;
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < node.controllers.count; ++i) {
        // A copy, as the kept controllers are written back into the same array. Since kept never
        // passes i, no unread controller is overwritten.
        NodeController controller = node.controllers[i];
        // The low four bits hold the number of columns; the high four hold 1 for Bezier keys.
        const int keyColumns = controller.columns & 0x0F;
        const bool bezier = (controller.columns >> 4) == 1;
        // A packed orientation key is one word; Bezier keys carry two tangents.
        const std::uint64_t words = (keyColumns == 2 ? 1 : keyColumns) * (bezier ? 3 : 1);
        // Each row has one time word and a key of the computed width. With columns 0x13 and 5
        // rows, a key is 3 * 3 = 9 words, so 5 time words and 45 key words must fit. Columns 2
        // without Bezier takes 1 word a row.
        if (std::uint64_t{controller.timeIndex} + controller.rowCount > node.controllerData.count ||
            std::uint64_t{controller.dataIndex} + controller.rowCount * words > node.controllerData.count)
            return Refuse("a controller's keys lie past its node's controller data");
        // Only float, vector and orientation fields are ever written: a code
        // no part kind can take is dropped here.
        if (!IsAnimatableControllerCode(controller.target & ~NodeController::kBinaryTargetMark))
            continue;
        // The mark is left out of the code test above and set on the stored target, whether or not
        // the image had it.
        controller.target |= NodeController::kBinaryTargetMark;
        controller.defaultOffset = Part::GetDefaultOffset64(controller.defaultOffset);
        node.controllers[kept++] = controller;
    }
    // Only the count shrinks: if 4 controllers were read and 1 dropped, count is 3 and capacity
    // stays 4.
    node.controllers.count = kept;
    return true;
}

bool BinaryModelReader::RelocateLight(LightNode& light, std::uint32_t offset)
{
    if (!CopyNameList(offset + 132, light.flareTextureNames, nullptr) ||
        !CopyList(offset + 96, light.flareSizes, "flare sizes") ||
        !CopyList(offset + 108, light.flarePositions, "flare positions") ||
        !CopyList(offset + 120, light.flareColorShifts, "flare colour shifts"))
        return false;
    // One slot per texture name, so that slot i belongs to name i.
    ResizeTextureRefArray(light.flareTextures, light.flareTextureNames.count);
    for (std::uint32_t i = light.flareTextureNames.count; i-- > 0;)
        light.flareTextures.slots[i].Set(CVorTexture::Acquire(light.flareTextureNames[i]));
    // Nothing can refuse the model between taking the textures and this line, so no light holds
    // textures without being listed. Lights of animation trees are listed in the model as well.
    m_model->lights.push_back(&light);
    return true;
}

// Copies the mesh's arrays, checks its faces and queues its index groups. The vertex count comes
// from ReadMeshFields; a mesh that has vertices but a zero position offset is refused.
bool BinaryModelReader::RelocateMesh(MeshNode& mesh, std::uint32_t offset)
{
    std::uint32_t positions = 0;
    if (!U32(offset + 408, positions) ||
        !CopyArray(positions, static_cast<std::uint64_t>(mesh.vertexCount), mesh.vertexPositions, "vertex positions") ||
        !CopyList(offset + 88, mesh.faces, "faces") || !CheckFaces(mesh) ||
        !CopyList(offset + 244, mesh.leftoverFaces, "leftover faces") ||
        !CopyList(offset + 256, mesh.indexCounts, "index counts") ||
        !CopyList(offset + 268, mesh.indexOffsets, "index offsets"))
        return false;
    // Counts, offsets and buffers are parallel arrays: entry i of each describes index group i.
    if (mesh.indexCounts.count != mesh.indexOffsets.count)
        return Refuse("a mesh's index counts and index offsets differ in number");
    if (mesh.indexCounts.count != 0) {
        mesh.indexBuffers.data = NewArray<std::int32_t>(mesh.indexCounts.count);
        if (mesh.indexBuffers.data == nullptr)
            return false;
        mesh.indexBuffers.count = mesh.indexBuffers.capacity = mesh.indexCounts.count;
    }
    // The array elements are passed by reference, as the group's count is changed now and its
    // offset and handle are written when the upload runs.
    for (std::uint32_t group = 0; group < mesh.indexCounts.count; ++group)
        if (!QueueIndexGroup(mesh, mesh.indexOffsets[group], mesh.indexCounts[group], mesh.indexBuffers[group]))
            return false;

    std::uint32_t extraHandle = 0;
    if (!U32(offset + 296, extraHandle))
        return false;
    mesh.extraIndexBuffer = -1;
    // The sentinel in the handle field means there is no extra list, so its offset and count are
    // then left unread. Otherwise it is queued like any other group.
    if (extraHandle == L::kNoExtraIndexList)
        return true;
    return U32(offset + 292, mesh.extraIndexOffset) && I32(offset + 300, mesh.extraIndexCount) &&
           QueueIndexGroup(mesh, mesh.extraIndexOffset, mesh.extraIndexCount, mesh.extraIndexBuffer);
}

// Makes sure that vertex and neighbour numbers can be used as array indices later on.
bool BinaryModelReader::CheckFaces(const MeshNode& mesh)
{
    const auto faceCount = static_cast<std::int64_t>(mesh.faces.count);
    for (const MeshFace& face : mesh.faces) {
        for (int corner = 0; corner < 3; ++corner) {
            const std::int16_t vertex = face.vertexIndices[corner];
            const std::int16_t adjacent = face.adjacentFaces[corner];
            if (vertex < 0 || vertex >= mesh.vertexCount)
                return Refuse("a face names a vertex the mesh does not have");
            // A neighbour of -1 marks an edge without an adjoining face; other values must be
            // below the face count.
            if (adjacent != -1 && (adjacent < 0 || adjacent >= faceCount))
                return Refuse("a face names a neighbour the mesh does not have");
        }
    }
    return true;
}

bool BinaryModelReader::QueueIndexGroup(const MeshNode& mesh, std::uint32_t& offset, std::int32_t& count,
                                        std::int32_t& handle)
{
    // Set before the checks, so an empty group, or one whose upload gets no buffer, is left
    // without a handle.
    handle = GLRender::kNoRequest;
    if (count < 0)
        return Refuse("an index group has a negative count");
    if (count == 0)
        return true;
    const std::uint64_t stored = static_cast<std::uint64_t>(count);
    if (!CheckRange(offset, stored, 2, "index data"))
        return false;
    // Stays a pointer into the image; the indices are copied out only in UploadIndexGroups.
    const std::uint8_t* source = m_image.GetBytes(offset, stored * 2);
    std::uint16_t largest = 0;
    for (std::uint64_t i = 0; i < stored; ++i) {
        std::uint16_t index = 0;
        std::memcpy(&index, source + 2 * i, sizeof index);
        largest = std::max(largest, index);
    }
    // Checking the largest index covers the group. In a mesh without vertices even index 0 is
    // refused, so only empty groups pass.
    if (largest >= static_cast<std::uint16_t>(mesh.vertexCount))
        return Refuse("an index group names a vertex the mesh does not have");
    // Odd groups are drawn as pairs: the group is padded with its last
    // index, which draws nothing new, rather than read past its data.
    const std::uint64_t padded = stored + (stored & 1);
    // The mesh's count becomes the padded one: 5 stored indices become 6 and add 12 bytes to the
    // request.
    count = static_cast<std::int32_t>(padded);
    m_indexGroups.push_back({source, stored, &offset, &handle});
    m_indexBytes += padded * 2;
    return true;
}

// Lays the groups one after another in the order they were queued and writes each one's byte
// offset and the shared request back into its mesh.
bool BinaryModelReader::UploadIndexGroups()
{
    if (m_indexGroups.empty())
        return true;
    // Offsets in the buffer are 32 bits wide, so the padded total has to fit them.
    if (m_indexBytes > std::numeric_limits<std::uint32_t>::max())
        return Refuse("the index data does not fit one buffer");
    // One request for every group of the model: a model of hundreds of
    // meshes makes one GL buffer, not one per group.
    const GLRender::RequestHandle request =
        RequestPoolAlloc(true, static_cast<std::uint32_t>(m_indexBytes), kStaticBufferUsage, 0, nullptr);
    // As with the vertex data, a missing buffer does not refuse the model; the groups keep having
    // no handle.
    if (request == GLRender::kNoRequest)
        return true;
    // Listed before the lock is tried, so the model keeps track of the request even if the lock
    // fails.
    m_model->bufferHandles.push_back(request);
    auto* buffer = static_cast<std::uint8_t*>(RequestPoolLock(request, 0, 0, GLRender::kLockWrite));
    if (buffer == nullptr)
        return true;
    std::uint32_t at = 0;
    for (const QueuedIndexGroup& group : m_indexGroups) {
        const std::uint64_t bytes = group.stored * 2;
        std::memcpy(buffer + at, group.source, bytes);
        *group.offset = at;
        *group.handle = request;
        at += static_cast<std::uint32_t>(bytes);
        // Repeats the last index to fill the pair. With groups of 5 and 6 indices, the first takes
        // 10 + 2 bytes and the second starts at offset 12.
        if ((group.stored & 1) != 0) {
            std::memcpy(buffer + at, group.source + bytes - 2, 2);
            at += 2;
        }
    }
    RequestPoolUnlock(request);
    return true;
}

// The bone map has its count in a field after its offset, four bytes each, and so is read by hand
// instead of through CopyList.
bool BinaryModelReader::RelocateSkin(SkinNode& skin, std::uint32_t offset)
{
    std::uint32_t boneMapOffset = 0;
    if (!U32(offset + 424, skin.boneWeightOffset) || !U32(offset + 428, skin.boneIndexOffset) ||
        !U32(offset + 432, boneMapOffset) || !U32(offset + 436, skin.boneMapCount) ||
        !CopyArray(boneMapOffset, skin.boneMapCount, skin.boneMap, "the bone map") ||
        !CopyList(offset + 440, skin.inverseRotations, "inverse rotations") ||
        !CopyList(offset + 452, skin.inverseTranslations, "inverse translations") ||
        !CopyList(offset + 464, skin.boneConstantIndices, "bone constant indices"))
        return false;
    // This table has a fixed size and lies in the node itself, two bytes an entry from 476 on:
    // entry 3 is at 482.
    for (int i = 0; i < SkinNode::kBoneTableSize; ++i) {
        std::uint16_t bone = 0;
        if (!U16(offset + 476 + 2ull * i, bone))
            return false;
        skin.boneTable[i] = static_cast<std::int16_t>(bone);
    }
    return true;
}

// The positions have no count of their own; there is one per mesh vertex.
bool BinaryModelReader::RelocateDangly(DanglyNode& dangly, std::uint32_t offset)
{
    std::uint32_t positions = 0;
    return CopyList(offset + 412, dangly.constraints, "dangly constraints") &&
           F32(offset + 424, dangly.displacement) && F32(offset + 428, dangly.tightness) &&
           F32(offset + 432, dangly.period) && U32(offset + 436, positions) &&
           CopyArray(positions, static_cast<std::uint64_t>(dangly.vertexCount), dangly.danglyPositions,
                     "dangly vertex positions");
}

bool BinaryModelReader::RelocateGlowblade(BladeNode& blade, std::uint32_t offset)
{
    // Positions, texture coordinates and normals each have one entry per vertex, so the mesh's
    // count serves all three.
    const auto count = static_cast<std::uint64_t>(blade.vertexCount);
    std::uint32_t positions = 0;
    std::uint32_t texCoords = 0;
    std::uint32_t normals = 0;
    if (!U32(offset + 412, positions) || !U32(offset + 416, texCoords) || !U32(offset + 420, normals) ||
        !CopyArray(positions, count, blade.bladePositions, "blade positions") ||
        !CopyArray(texCoords, count, blade.bladeTexCoords, "blade texture coordinates") ||
        !CopyArray(normals, count, blade.bladeNormals, "blade normals"))
        return false;
    // These two buffers have a fixed size whatever the vertex count is, and nothing is written to
    // them here.
    blade.bladeIndexBuffer = RequestPoolAlloc(true, BladeNode::kIndexBufferBytes, kBladeIndexUsage, 0, nullptr);
    blade.bladeVertexBuffer = RequestPoolAlloc(false, BladeNode::kVertexBufferBytes, kBladeVertexUsage, 0, nullptr);
    // Only requests that were granted are listed; a refused one leaves the blade without that
    // buffer, and the model is still accepted.
    for (const std::int32_t handle : {blade.bladeIndexBuffer, blade.bladeVertexBuffer})
        if (handle != GLRender::kNoRequest)
            m_model->bufferHandles.push_back(handle);
    return true;
}

// Converts a face-tree node and everything below it, children first. Unlike model nodes, which are
// converted and relocated in two steps, it is done in one.
AabbTreeNode* BinaryModelReader::ConvertAabbTree(std::uint32_t offset, const MeshNode& mesh, int depth)
{
    // A subtree reached a second time is shared, not copied.
    const auto found = m_arena.aabbTreeNodes.find(offset);
    if (found != m_arena.aabbTreeNodes.end())
        return found->second;
    if (depth > kMaxTreeDepth) {
        Refuse("the face tree is deeper than " + std::to_string(kMaxTreeDepth));
        return nullptr;
    }
    if (!CheckRange(offset, 1, L::kAabbTreeNodeSize, "a face-tree node"))
        return nullptr;
    auto* tree = NewRecord<AabbTreeNode>();
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    if (tree == nullptr || !VectorAt(offset, tree->boxMin) || !VectorAt(offset + 12, tree->boxMax) ||
        !U32(offset + 24, first) || !U32(offset + 28, second) || !I32(offset + 32, tree->faceIndex) ||
        !I32(offset + 36, tree->plane))
        return nullptr;
    // A face index of -1 belongs to a node that names no face; other values must be below the
    // mesh's face count.
    if (tree->faceIndex != -1 && (tree->faceIndex < 0 || static_cast<std::uint32_t>(tree->faceIndex) >= mesh.faces.count)) {
        Refuse("a face-tree leaf names a face the mesh does not have");
        return nullptr;
    }
    m_aabbPath.push_back(offset);
    // Pairs each child offset with the field that takes its pointer. Offset 0 means no child and
    // leaves the field at its default.
    for (const auto& [childOffset, slot] : {std::pair{first, &tree->firstChild}, std::pair{second, &tree->secondChild}}) {
        if (childOffset == 0)
            continue;
        // A node still being converted is not in the map yet, so a loop has to be found through
        // the path.
        if (std::find(m_aabbPath.begin(), m_aabbPath.end(), childOffset) != m_aabbPath.end()) {
            Refuse("a face-tree node is its own ancestor");
            return nullptr;
        }
        *slot = ConvertAabbTree(childOffset, mesh, depth + 1);
        if (*slot == nullptr)
            return nullptr;
    }
    m_aabbPath.pop_back();
    // Registered only after both children succeeded, so an entry in the map is always a finished
    // subtree.
    m_arena.aabbTreeNodes[offset] = tree;
    return tree;
}

} // namespace

// Hands out memory front to back and never takes any back. The start is rounded up to the
// alignment: with fill 13 and alignment 8 it is (13 + 7) / 8 * 8 = 16, and 20 bytes move fill to
// 36.
void* ModelArena::Allocate(std::size_t bytes, std::size_t alignment)
{
    const std::size_t start = (fill + alignment - 1) / alignment * alignment;
    // The start is tested first, because size - start would wrap if padding had gone past the end.
    // On failure fill is unchanged.
    if (start > size || bytes > size - start)
        return nullptr;
    fill = start + bytes;
    return buffer.get() + start;
}

// Checks the sizes in the resource header, then reads the image behind it. Null means refused,
// with one warning that names the source and the reason; a null source is reported as "a model".
Model* ReadBinaryModel(const std::uint8_t* modelBytes, std::size_t modelSize, const std::uint8_t* vertexBytes,
                       std::size_t vertexSize, const char* source)
{
    const std::string refused = std::string("ReadBinaryModel: refused ") + (source ? source : "a model") + ": ";
    const ByteReader resource(modelBytes, modelSize);
    std::uint32_t imageSize = 0;
    std::uint32_t vertexDataSize = 0;
    const char* reason = nullptr;
    // Bytes 4 to 7 hold the image size and bytes 8 to 11 the vertex-data size. The tests run in
    // this order because the later ones need both numbers.
    if (!resource.ReadU32(4, imageSize) || !resource.ReadU32(8, vertexDataSize))
        reason = "the resource is shorter than its header";
    else if (!resource.Contains(L::kResourceHeaderSize, imageSize))
        reason = "the image is longer than the resource";
    else if (vertexDataSize != 0 && vertexBytes == nullptr)
        reason = "the model names vertex data but has none";
    else if (vertexDataSize > vertexSize)
        reason = "the vertex data is shorter than the model says";
    if (reason != nullptr) {
        ReportExoWarning(__LINE__, __FILE_NAME__, (refused + reason).c_str());
        return nullptr;
    }

    RelocationState& state = Relocation();
    auto owned = std::make_unique<ModelArena>();
    ModelArena& arena = *owned;
    arena.number = state.nextNumber++;
    // Half as much again as the image, since 4-byte offsets become pointers and shared names are
    // copied for each use. An image of 1000 bytes gets 1500, and a model needing more is refused,
    // as the arena cannot grow.
    arena.size = static_cast<std::size_t>(imageSize * 1.5);
    // The bytes are left unset: NewRecord initialises its records, and array users fill theirs.
    arena.buffer = std::make_unique_for_overwrite<std::uint8_t[]>(arena.size);
    state.arenas.push_back(std::move(owned));
    // Pushed before and popped right after the read, so nested reads leave the stack as they found
    // it.
    state.current.push_back(&arena);

    // Both readers are cut to the sizes named in the header, so bytes beyond them cannot be
    // reached even if the caller passed more.
    BinaryModelReader reader(ByteReader(modelBytes + L::kResourceHeaderSize, imageSize),
                             ByteReader(vertexBytes, vertexDataSize), arena);
    Model* model = reader.Read();
    state.current.pop_back();
    if (model == nullptr) {
        // The refused model's destruction freed an arena it had claimed; one
        // that never got a model is freed here.
        const auto unclaimed = std::find_if(state.arenas.begin(), state.arenas.end(),
                                            [&arena](const auto& entry) { return entry.get() == &arena; });
        // The search compares addresses only, as the arena itself may already be gone by now.
        if (unclaimed != state.arenas.end())
            state.arenas.erase(unclaimed);
        ReportExoWarning(__LINE__, __FILE_NAME__, (refused + reader.GetReason()).c_str());
    }
    return model;
}

// Erasing the entry frees the buffer and with it every node, name and animation record, so
// pointers into the arena end here, those in nodeNames included. A model without an arena only has
// its pointer cleared.
void ReleaseModelArena(Model* model)
{
    auto& arenas = Relocation().arenas;
    const auto found = std::find_if(arenas.begin(), arenas.end(),
                                    [model](const auto& arena) { return arena->model == model; });
    if (found != arenas.end())
        arenas.erase(found);
    model->arena = nullptr;
}

// Counts the arenas in existence, including those of models still being read.
std::size_t GetModelArenaCount()
{
    return Relocation().arenas.size();
}

// Moves the array to a new block of count slots: going from 3 to 2 keeps the first two references,
// and growing leaves the new slots empty. A count of 0 gives up all of them and leaves a null
// pointer.
void ResizeTextureRefArray(TextureRefArray& array, std::uint32_t count)
{
    SafePointer<CVorTexture>* slots = count != 0 ? new SafePointer<CVorTexture>[count] : nullptr;
    for (std::uint32_t i = 0; i < std::min(count, array.count); ++i)
        slots[i].Set(array.slots[i].Get());
    // Deleting the old slots unregisters each of them from its texture.
    delete[] array.slots;
    array.slots = slots;
    array.count = count;
}

// Drops all of the light's texture references first and only then offers each texture for release,
// so the light's own slots no longer hold them at that point.
void ReleaseFlareTextures(LightNode& light)
{
    // The plain pointers are collected before the slots go, as nothing else here remembers which
    // textures they were. Empty slots are passed over.
    std::vector<CVorTexture*> textures;
    for (std::uint32_t i = 0; i < light.flareTextures.count; ++i)
        if (CVorTexture* texture = light.flareTextures.slots[i].Get())
            textures.push_back(texture);
    ResizeTextureRefArray(light.flareTextures, 0);
    // A texture two slots shared is given back once.
    std::sort(textures.begin(), textures.end());
    // std::unique removes only neighbouring repeats, hence the sort: slots A, B, A become A, A, B
    // and leave A, B.
    textures.erase(std::unique(textures.begin(), textures.end()), textures.end());
    for (CVorTexture* texture : textures)
        CVorTexture::ReleaseIfUnused(texture);
}
