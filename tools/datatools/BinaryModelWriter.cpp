/*
 * Lays out a model, given as a ModelSpec, as two byte strings: an image of records that point at
 * each other by offset, and a separate run of interleaved vertices. WriteBinaryModel hands the
 * spec to a ModelLayout, which reserves the fixed records in an ImageBuilder first, so that
 * offsets are known before any node is written, and then appends variable blocks while filling the
 * records in. The functions between build ready-made specs for rooms, lights, emitters and rigs.
 * ParseModelText fills a spec from line-based text through ModelTextReader, whose block state
 * decides which method reads the next line. Nodes refer to each other by index in their list until
 * WriteNode turns the indexes into offsets.
 */
#include "datatools/BinaryModelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <sstream>
#include <tuple>

#include "datatools/ByteWriter.h"

namespace DataTools {

namespace {

// Sizes of the fixed records in bytes. Every offset written into the image counts from the image's
// first byte, which is where the model header stands.
constexpr std::uint32_t kModelHeaderSize = 196;
constexpr std::uint32_t kAnimationHeaderSize = 136;
constexpr std::uint32_t kVertexStride = 32;
// A skin's vertices carry their four weights and four bone numbers after
// the plain vertex.
constexpr std::uint32_t kSkinVertexStride = 64;
// A plain vertex is position (12 bytes), normal (12) and texture coordinates (8), 32 in all. The
// weights follow at 32 and take 16 bytes, the bone numbers start at 48 and take 16 more, which
// gives the stride of 64.
constexpr std::uint32_t kSkinWeightOffset = 32;
constexpr std::uint32_t kNoExtraIndexList = 0xFFFFFFFF;
constexpr std::uint8_t kKindModel = 2;
constexpr std::uint8_t kKindAnimation = 5;
// Vertex components: position, texture set 0, normal.
constexpr std::uint32_t kVertexComponents = 0x01 | 0x02 | 0x20;

// Each size must reach past the last field that the type's writer fills, because those writers
// poke into reserved bytes and do not grow the image. For a light the last field is at 168 and
// four bytes long, hence 172; for a skin the 17 two-byte slots from 476 end at 510. A new field
// beyond the size would overwrite the record behind it.
std::uint32_t RecordSize(std::uint16_t type)
{
    switch (type) {
    case kModelNodeLight:
        return 172;
    case kModelNodeEmitter:
        return 304;
    case kModelNodeReference:
        return 116;
    case kModelNodeTriMesh:
        return 412;
    case kModelNodeSkin:
        return 510;
    case kModelNodeDangly:
        return 440;
    case kModelNodeAabb:
        return 416;
    case kModelNodeGlowblade:
        return 432;
    default:
        return 80;
    }
}

// Compares with the whole mask instead of testing for a nonzero result, so a type that shares just
// some of the bits does not count as a mesh. Kinds that extend the plain mesh pass, and WriteMesh
// then adds their own tail.
bool IsMesh(std::uint16_t type)
{
    return (type & kModelNodeTriMesh) == kModelNodeTriMesh;
}

// Number of floats one key takes in the data array. Two columns are stored packed in a single
// word, and a Bezier key takes three times the words of a plain one. A Bezier scalar with two keys
// therefore needs 1 * 3 * 2 = 6 values, as the alpha controller in EveryKindModel has.
int WordsPerKey(const ModelController& controller)
{
    const int words = controller.columns == 2 ? 1 : controller.columns;
    return controller.bezier ? words * 3 : words;
}

ModelPoint Sub(const ModelPoint& a, const ModelPoint& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

ModelPoint Cross(const ModelPoint& a, const ModelPoint& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Dot(const ModelPoint& a, const ModelPoint& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Across each face's edge (corner k to corner k + 1) the face holding the
// same edge the other way round; -1 for an open edge, and for every edge
// unless the node asks for neighbours.
std::vector<std::array<std::int16_t, 3>> FaceNeighbours(const ModelNodeSpec& node)
{
    // Starting with -1 everywhere means that the early return and an edge without a partner need
    // no further handling.
    std::vector<std::array<std::int16_t, 3>> neighbours(node.faces.size(), {-1, -1, -1});
    if (!node.neighbours)
        return neighbours;
    // Maps a directed edge to the face that runs along it. When two faces run along the same edge
    // in the same direction, the later face replaces the earlier one.
    std::map<std::pair<std::int16_t, std::int16_t>, std::int16_t> edges;
    for (std::size_t face = 0; face < node.faces.size(); ++face)
        for (std::size_t k = 0; k < 3; ++k)
            edges[{node.faces[face][k], node.faces[face][(k + 1) % 3]}] = static_cast<std::int16_t>(face);
    for (std::size_t face = 0; face < node.faces.size(); ++face)
        for (std::size_t k = 0; k < 3; ++k) {
            // Looks the edge up backwards, which finds a partner just when both faces are wound
            // the same way round. In the box of BoxMeshNode, face 0 is {0, 2, 1} and face 1 is {1,
            // 2, 3}: edge 2 to 1 of face 0 meets edge 1 to 2 of face 1, so neighbours[0][1] is 1
            // and neighbours[1][0] is 0.
            const auto across = edges.find({node.faces[face][(k + 1) % 3], node.faces[face][k]});
            if (across != edges.end())
                neighbours[face][k] = across->second;
        }
    return neighbours;
}

// The image being laid out: fixed records first, then every variable-sized
// block appended behind them, each at a 4-byte boundary.
class ImageBuilder {
public:
    // The new bytes are zero, so a field that no writer touches reads as zero. No padding is
    // added: a record starts right where the previous one ends. The result stays valid while the
    // image grows, because it is an offset and not a pointer.
    std::uint32_t Reserve(std::uint32_t size)
    {
        const auto offset = static_cast<std::uint32_t>(m_bytes.size());
        m_bytes.append(size, '\0');
        return offset;
    }

    // The block's offset; 0 (none) for an empty block.
    std::uint32_t Append(const void* data, std::size_t size)
    {
        // Zero can mean "no block" because offset 0 belongs to the model header, which Write
        // reserves before anything is appended.
        if (size == 0)
            return 0;
        // The outer remainder keeps an aligned image as it is: at 8 bytes the padding is (4 - 0) %
        // 4 = 0, at 5 bytes it is (4 - 1) % 4 = 3.
        m_bytes.append((4 - m_bytes.size() % 4) % 4, '\0');
        const auto offset = static_cast<std::uint32_t>(m_bytes.size());
        m_bytes.append(static_cast<const char*>(data), size);
        return offset;
    }
    template <class T>
    std::uint32_t AppendArray(const std::vector<T>& values)
    {
        // Copies the elements as they lie in memory, so T has to be a plain value type whose
        // layout is the layout wanted in the image.
        return Append(values.data(), values.size() * sizeof(T));
    }
    // The terminating zero is counted in the size, so even an empty text gets a block of one byte
    // and a real offset.
    std::uint32_t AppendText(const std::string& text) { return Append(text.c_str(), text.size() + 1); }

    // The setters below overwrite bytes that already exist. The range from the given offset must
    // have been reserved or appended before.
    void U8(std::uint32_t at, std::uint8_t value) { m_bytes[at] = static_cast<char>(value); }
    void U16(std::uint32_t at, std::uint16_t value) { PokeU16(m_bytes, at, value); }
    void U32(std::uint32_t at, std::uint32_t value) { PokeU32(m_bytes, at, value); }
    void I32(std::uint32_t at, std::int32_t value) { U32(at, static_cast<std::uint32_t>(value)); }
    void F32(std::uint32_t at, float value)
    {
        std::uint32_t raw = 0;
        std::memcpy(&raw, &value, sizeof raw);
        U32(at, raw);
    }
    void Point(std::uint32_t at, const ModelPoint& point)
    {
        for (std::uint32_t i = 0; i < 3; ++i)
            F32(at + 4 * i, point[i]);
    }
    void Text(std::uint32_t at, const std::string& text, std::size_t width)
    {
        // One byte of the field is kept for the terminator: in a field of 32 a name of 40
        // characters is cut to 31. The rest is not cleared here; the text ends properly because
        // the reserved field is still zero, so a field should be written once.
        const std::size_t length = std::min(text.size(), width - 1);
        std::memcpy(&m_bytes[at], text.data(), length);
    }
    // A list field is 12 bytes: offset, count, and the count again. The count is in elements, not
    // bytes, which is why callers pass it apart from the block. Callers append the block within
    // the argument list; that may move the buffer, but the field is addressed by offset and is
    // unaffected.
    void List(std::uint32_t at, std::uint32_t offset, std::size_t count)
    {
        U32(at, count != 0 ? offset : 0);
        U32(at + 4, static_cast<std::uint32_t>(count));
        U32(at + 8, static_cast<std::uint32_t>(count));
    }

    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

// Holds the state of one layout run. Write appends to the members without resetting them, so an
// object serves for one call.
class ModelLayout {
public:
    explicit ModelLayout(const ModelSpec& model) : m_model(model) {}

    BinaryModelFiles Write();

private:
    std::uint32_t NameIndex(const std::string& name);
    void WriteNodeList(const std::vector<ModelNodeSpec>& nodes, const std::vector<std::uint32_t>& offsets,
                       std::uint32_t owner);
    void WriteNode(const ModelNodeSpec& node, std::uint32_t at, std::uint32_t owner, std::uint32_t parent,
                   const std::vector<std::uint32_t>& offsets);
    void WriteControllers(const ModelNodeSpec& node, std::uint32_t at);
    void WriteLight(const ModelNodeSpec& node, std::uint32_t at);
    void WriteEmitter(const ModelNodeSpec& node, std::uint32_t at);
    void WriteMesh(const ModelNodeSpec& node, std::uint32_t at);
    std::uint32_t WriteFaceTree(const std::vector<ModelPoint>& centres, const std::vector<std::int32_t>& faces,
                                const ModelNodeSpec& node);

    // Held by reference, so the spec has to outlive the layout.
    const ModelSpec& m_model;
    ImageBuilder m_image;
    // The interleaved vertices of all meshes, one mesh after the other. Offsets into it count from
    // its own start, not from the image's.
    std::string m_vertexData;
    // A name's position here is the number stored in the node records, so entries are added at the
    // end and not moved or removed.
    std::vector<std::string> m_names;
    // Offset of the first index block of each mesh that has one. A mesh without index groups adds
    // nothing, so the entries do not line up with the node offsets.
    std::vector<std::uint32_t> m_indexGroupOffsets;
};

// Finds the name or adds it, comparing case exactly. Nodes with equal names share one entry.
std::uint32_t ModelLayout::NameIndex(const std::string& name)
{
    const auto found = std::find(m_names.begin(), m_names.end(), name);
    if (found != m_names.end())
        return static_cast<std::uint32_t>(found - m_names.begin());
    m_names.push_back(name);
    return static_cast<std::uint32_t>(m_names.size() - 1);
}

// Works in a fixed order: reserve all records, collect the names, write the nodes, then write the
// tables and header fields that depend on the finished parts. The reservations must come first,
// since a node refers to children and parents that may stand later in the list.
BinaryModelFiles ModelLayout::Write()
{
    BinaryModelFiles files;
    // The first reservation, so the header lies at offset 0. The use of 0 for "no parent" and "no
    // block" elsewhere rests on this.
    const std::uint32_t header = m_image.Reserve(kModelHeaderSize);
    std::vector<std::uint32_t> animationHeaders;
    for (std::size_t i = 0; i < m_model.animations.size(); ++i)
        animationHeaders.push_back(m_image.Reserve(kAnimationHeaderSize));
    // Reserves one record per node in list order and also reports the offsets to the caller: those
    // of the model's nodes first, then those of each animation in turn. Within one list the offset
    // at position i belongs to node i, which is how child indexes are resolved later.
    auto reserveNodes = [this, &files](const std::vector<ModelNodeSpec>& nodes) {
        std::vector<std::uint32_t> offsets;
        for (const ModelNodeSpec& node : nodes)
            offsets.push_back(m_image.Reserve(RecordSize(node.type)));
        files.nodeOffsets.insert(files.nodeOffsets.end(), offsets.begin(), offsets.end());
        return offsets;
    };
    const std::vector<std::uint32_t> modelNodes = reserveNodes(m_model.nodes);
    std::vector<std::vector<std::uint32_t>> animationNodes;
    for (const ModelAnimationSpec& animation : m_model.animations)
        animationNodes.push_back(reserveNodes(animation.nodes));

    // Names: the model's nodes first, so that an animation node of the same
    // name shares its entry.
    for (const ModelNodeSpec& node : m_model.nodes)
        NameIndex(node.name);
    for (const ModelAnimationSpec& animation : m_model.animations)
        for (const ModelNodeSpec& node : animation.nodes)
            NameIndex(node.name);

    // The header's offset goes along as the owner of these nodes; the nodes of an animation get
    // that animation's header instead.
    WriteNodeList(m_model.nodes, modelNodes, header);
    for (std::size_t a = 0; a < m_model.animations.size(); ++a) {
        const ModelAnimationSpec& animation = m_model.animations[a];
        const std::uint32_t at = animationHeaders[a];
        WriteNodeList(animation.nodes, animationNodes[a], at);
        m_image.Text(at + 8, animation.name, 32);
        // The first node of the list is taken as the root, so a spec has to put its root at index
        // 0.
        m_image.U32(at + 40, animationNodes[a].empty() ? 0 : animationNodes[a][0]);
        m_image.U32(at + 44, static_cast<std::uint32_t>(animation.nodes.size()));
        m_image.U8(at + 76, kKindAnimation);
        m_image.F32(at + 80, animation.length);
        m_image.F32(at + 84, animation.transitionTime);
        m_image.Text(at + 88, animation.rootNodeName, 32);
        // An event is a record of 36 bytes: the time in 4, then a name field of 32 with at most 31
        // characters and a zero. The two events of EveryKindModel's animation give 72 bytes and a
        // count of 2.
        std::string events;
        for (const auto& [time, name] : animation.events) {
            std::string record(36, '\0');
            std::memcpy(&record[0], &time, 4);
            std::memcpy(&record[4], name.data(), std::min<std::size_t>(name.size(), 31));
            events += record;
        }
        m_image.List(at + 120, m_image.Append(events.data(), events.size()), animation.events.size());
    }

    // The texts are appended in the order of m_names, so entry i of the offset table leads to the
    // name whose number i the nodes carry.
    std::vector<std::uint32_t> nameOffsets;
    for (const std::string& name : m_names)
        nameOffsets.push_back(m_image.AppendText(name));
    m_image.List(header + 184, m_image.AppendArray(nameOffsets), nameOffsets.size());
    m_image.List(header + 88, m_image.AppendArray(animationHeaders), animationHeaders.size());

    m_image.Text(header + 8, m_model.name, 32);
    m_image.U32(header + 40, modelNodes.empty() ? 0 : modelNodes[0]);
    m_image.U32(header + 44, static_cast<std::uint32_t>(m_model.nodes.size()));
    m_image.U8(header + 76, kKindModel);
    m_image.U16(header + 80, m_model.classification);
    m_image.U8(header + 83, m_model.fog ? 1 : 0);
    m_image.Point(header + 104, m_model.boundsMin);
    m_image.Point(header + 116, m_model.boundsMax);
    m_image.F32(header + 128, m_model.radius);
    m_image.F32(header + 132, m_model.animationScale);
    m_image.Text(header + 136, m_model.superModel, 32);
    // A negative index means no animation root and leaves the field zero. Otherwise it is an index
    // into the model's nodes, which must be in range, and is stored as that node's offset.
    if (m_model.animationRoot >= 0)
        m_image.U32(header + 168, modelNodes[static_cast<std::size_t>(m_model.animationRoot)]);
    m_image.U32(header + 172, 0);
    // Final only now, because writing the mesh nodes is what fills the vertex data.
    m_image.U32(header + 176, static_cast<std::uint32_t>(m_vertexData.size()));

    // Three words go in front of the image: zero, the image's size and the vertex data's size. The
    // offsets stored in the image and those returned in the result do not count these words, so a
    // reader of the mdl bytes has to add them.
    ByteWriter resource;
    resource.PutU32(0);
    resource.PutU32(static_cast<std::uint32_t>(m_image.Bytes().size()));
    resource.PutU32(static_cast<std::uint32_t>(m_vertexData.size()));
    resource.PutBytes(m_image.Bytes());
    files.mdl = resource.Take();
    files.mdx = m_vertexData;
    files.indexGroupOffsets = m_indexGroupOffsets;
    return files;
}

void ModelLayout::WriteNodeList(const std::vector<ModelNodeSpec>& nodes, const std::vector<std::uint32_t>& offsets,
                                std::uint32_t owner)
{
    // The parent is derived from the children lists, the first node to name a child being its
    // parent. In SharedChildModel both node 1 and node 2 list node 3, and node 3 records node 1's
    // offset. Zero marks a node without a parent, and no node can lie at offset 0. Child indexes
    // must be valid within this same list.
    std::vector<std::uint32_t> parents(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (const int child : nodes[i].children)
            if (parents[static_cast<std::size_t>(child)] == 0)
                parents[static_cast<std::size_t>(child)] = offsets[i];
    for (std::size_t i = 0; i < nodes.size(); ++i)
        WriteNode(nodes[i], offsets[i], owner, parents[i], offsets);
}

void ModelLayout::WriteNode(const ModelNodeSpec& node, std::uint32_t at, std::uint32_t owner, std::uint32_t parent,
                            const std::vector<std::uint32_t>& offsets)
{
    // A node's number is its place among the model's own nodes, found by name. This ties an
    // animation node to the model node it moves, whatever its place in the animation's list. Where
    // names repeat, the first match counts; a name that the model does not have yields the number
    // of model nodes.
    const auto modelNumber = std::find_if(m_model.nodes.begin(), m_model.nodes.end(),
                                          [&node](const ModelNodeSpec& other) { return other.name == node.name; });
    m_image.U16(at, node.type);
    m_image.U16(at + 2, static_cast<std::uint16_t>(modelNumber - m_model.nodes.begin()));
    m_image.U32(at + 4, NameIndex(node.name));
    m_image.U32(at + 8, owner);
    m_image.U32(at + 12, parent);
    m_image.Point(at + 16, node.position);
    for (std::uint32_t i = 0; i < 4; ++i)
        m_image.F32(at + 28 + 4 * i, node.orientation[i]);
    // Turns the child indexes into offsets in the same order. They refer to the list this node
    // belongs to, so an animation node leads to nodes of its own animation.
    std::vector<std::uint32_t> children;
    for (const int child : node.children)
        children.push_back(offsets[static_cast<std::size_t>(child)]);
    m_image.List(at + 44, m_image.AppendArray(children), children.size());
    WriteControllers(node, at);

    // Light, emitter and reference are matched exactly; the mesh kinds are then caught together by
    // IsMesh. A plain node has nothing past the common 80 bytes, so no branch applies to it.
    if (node.type == kModelNodeLight)
        WriteLight(node, at);
    else if (node.type == kModelNodeEmitter)
        WriteEmitter(node, at);
    else if (node.type == kModelNodeReference)
        m_image.Text(at + 80, node.refModel, 32);
    else if (IsMesh(node.type))
        WriteMesh(node, at);
}

// Gathers a node's controllers into one run of 16-byte records and one shared array of floats. A
// record refers to its times and values by index into that array, counted in floats. For the lamp
// of LightWithFlaresModel the colour has its time at 0 and its values at 1 to 3, and the radius
// has its time at 4 and its value at 5.
void ModelLayout::WriteControllers(const ModelNodeSpec& node, std::uint32_t at)
{
    std::string records;
    std::vector<float> data;
    for (const ModelController& controller : node.controllers) {
        const auto rows = static_cast<std::uint16_t>(controller.times.size());
        std::string record(16, '\0');
        std::memcpy(&record[0], &controller.target, 4);
        // For a property that also has a resting value in the node record this is the field's
        // offset there: EveryKindModel gives 16 for the position and 28 for the orientation, the
        // places WriteNode uses. Other controllers pass -1.
        std::memcpy(&record[4], &controller.defaultOffset, 2);
        std::memcpy(&record[6], &rows, 2);
        // Taken before the times are inserted, as dataIndex is taken before the values are, so
        // each is the start of its run. Both are 16 bits wide, which bounds the number of floats
        // one node's controllers may hold together.
        const auto timeIndex = static_cast<std::uint16_t>(data.size());
        data.insert(data.end(), controller.times.begin(), controller.times.end());
        const auto dataIndex = static_cast<std::uint16_t>(data.size());
        std::vector<float> values = controller.values;
        // Makes the values fit the key count exactly: too few are filled up with zeros and surplus
        // ones are cut. Without this the next controller's floats would be read as part of this
        // one's.
        values.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(WordsPerKey(controller)), 0.0f);
        data.insert(data.end(), values.begin(), values.end());
        std::memcpy(&record[8], &timeIndex, 2);
        std::memcpy(&record[10], &dataIndex, 2);
        // The column count sits in the low four bits and the Bezier mark in the bit above them, so
        // the count has to stay below 16.
        record[12] = static_cast<char>(controller.columns | (controller.bezier ? 0x10 : 0));
        records += record;
    }
    m_image.List(at + 56, m_image.Append(records.data(), records.size()), node.controllers.size());
    m_image.List(at + 68, m_image.AppendArray(data), data.size());
}

void ModelLayout::WriteLight(const ModelNodeSpec& node, std::uint32_t at)
{
    // The colour shifts are flattened to three floats each, yet the list below counts shifts:
    // three shifts give 9 floats and a count of 3.
    std::vector<float> shifts;
    for (const ModelPoint& shift : node.flareColorShifts)
        shifts.insert(shifts.end(), shift.begin(), shift.end());
    // The texture names must be in the image before their list is written, because the list holds
    // their offsets.
    std::vector<std::uint32_t> names;
    for (const std::string& texture : node.flareTextures)
        names.push_back(m_image.AppendText(texture));
    m_image.F32(at + 80, node.flareRadius);
    m_image.List(at + 96, m_image.AppendArray(node.flareSizes), node.flareSizes.size());
    m_image.List(at + 108, m_image.AppendArray(node.flarePositions), node.flarePositions.size());
    m_image.List(at + 120, m_image.AppendArray(shifts), node.flareColorShifts.size());
    m_image.List(at + 132, m_image.AppendArray(names), names.size());
    m_image.I32(at + 144, node.lightPriority);
    m_image.I32(at + 152, node.dynamicType);
    m_image.I32(at + 156, 1);
    m_image.I32(at + 160, node.shadow);
    m_image.I32(at + 164, node.generateFlare);
    m_image.I32(at + 168, 1);
}

// An emitter needs no blocks of its own: everything here lies in its fixed record, and its
// animated properties go through WriteControllers. The chunk name's field is 16 wide, so it keeps
// 15 characters where the other texts keep 31.
void ModelLayout::WriteEmitter(const ModelNodeSpec& node, std::uint32_t at)
{
    m_image.F32(at + 80, node.deadSpace);
    m_image.F32(at + 84, node.blastRadius);
    m_image.F32(at + 88, node.blastLength);
    m_image.I32(at + 92, node.numBranches);
    m_image.I32(at + 96, node.controlPointSmoothing);
    m_image.I32(at + 100, node.xGrid);
    m_image.I32(at + 104, node.yGrid);
    m_image.I32(at + 108, node.spawnType);
    m_image.Text(at + 112, node.update, 32);
    m_image.Text(at + 144, node.render, 32);
    m_image.Text(at + 176, node.blend, 32);
    m_image.Text(at + 208, node.emitterTexture, 32);
    m_image.Text(at + 240, node.chunkName, 16);
    m_image.I32(at + 256, node.twoSidedTexture);
    m_image.I32(at + 260, node.loop);
    m_image.U32(at + 300, node.emitterFlags);
}

// Fills a mesh record in stages: bounds, faces, index groups, interleaved vertices, and last the
// part that belongs to the kind of mesh. Face corners must be valid indexes into the node's
// vertices, since they are followed without a check.
void ModelLayout::WriteMesh(const ModelNodeSpec& node, std::uint32_t at)
{
    ModelPoint low{0, 0, 0};
    ModelPoint high{0, 0, 0};
    ModelPoint average{0, 0, 0};
    std::vector<float> positions;
    for (std::size_t i = 0; i < node.vertices.size(); ++i) {
        const ModelPoint& point = node.vertices[i].position;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // The first vertex sets the box. Growing it from the zero start would pull the origin
            // into the box of a mesh that lies away from it. Without vertices the box stays at
            // zero.
            low[axis] = i == 0 ? point[axis] : std::min(low[axis], point[axis]);
            high[axis] = i == 0 ? point[axis] : std::max(high[axis], point[axis]);
            average[axis] += point[axis] / static_cast<float>(node.vertices.size());
        }
        positions.insert(positions.end(), point.begin(), point.end());
    }
    // Needs a pass of its own, because the distances are measured from the average and that is
    // complete only after the last vertex. The centre is the mean of the vertices, not the middle
    // of the box.
    float radius = 0.0f;
    for (const ModelVertex& vertex : node.vertices) {
        const ModelPoint offset = Sub(vertex.position, average);
        radius = std::max(radius, std::sqrt(Dot(offset, offset)));
    }

    // Faces: plane, surface (0 unless given), neighbours when asked for,
    // corners.
    const std::vector<std::array<std::int16_t, 3>> neighbours = FaceNeighbours(node);
    std::string faces;
    std::vector<ModelPoint> centres;
    float area = 0.0f;
    for (std::size_t face = 0; face < node.faces.size(); ++face) {
        const auto& corners = node.faces[face];
        const ModelPoint& a = node.vertices[static_cast<std::size_t>(corners[0])].position;
        const ModelPoint& b = node.vertices[static_cast<std::size_t>(corners[1])].position;
        const ModelPoint& c = node.vertices[static_cast<std::size_t>(corners[2])].position;
        // The corners run counter-clockwise seen from the front. The cross product's length is
        // twice the triangle's area, hence the halving below: half of a unit square gives length 1
        // and adds 0.5, so FloorGridNode with size 10 reaches 100 over its 200 faces.
        ModelPoint normal = Cross(Sub(b, a), Sub(c, a));
        const float length = std::sqrt(Dot(normal, normal));
        area += length / 2.0f;
        // A triangle without area has no direction to normalise. It keeps a zero normal instead of
        // dividing by zero.
        if (length > 0.0f)
            normal = {normal[0] / length, normal[1] / length, normal[2] / length};
        // Chosen so that normal * p + distance is 0 for points p on the face. The wall of
        // AmberRoomModel at x = 8 has the normal (-1, 0, 0), so its distance is 8.
        const float distance = -Dot(normal, a);
        // The 32 bytes are the normal (12), distance (4), surface (4), three neighbours (6) and
        // three corners (6).
        std::string record(32, '\0');
        std::memcpy(&record[0], normal.data(), 12);
        std::memcpy(&record[12], &distance, 4);
        const std::int32_t surface = face < node.faceSurfaces.size() ? node.faceSurfaces[face] : 0;
        std::memcpy(&record[16], &surface, 4);
        std::memcpy(&record[20], neighbours[face].data(), 6);
        std::memcpy(&record[26], corners.data(), 6);
        faces += record;
        // Only the face tree uses the centres, but it needs one for each face, at the face's own
        // index.
        centres.push_back({(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3});
    }
    m_image.List(at + 88, m_image.Append(faces.data(), faces.size()), node.faces.size());

    m_image.Point(at + 100, low);
    m_image.Point(at + 112, high);
    m_image.F32(at + 124, radius);
    m_image.Point(at + 128, average);
    m_image.Point(at + 140, node.diffuse);
    m_image.Point(at + 152, node.ambient);
    m_image.I32(at + 164, node.transparencyHint);
    m_image.Text(at + 168, node.texture0, 32);
    m_image.Text(at + 200, node.texture1, 32);

    std::vector<std::vector<std::uint16_t>> groups;
    // Groups given by the spec are taken as they are, even when they do not match the faces;
    // FiveIndexModel relies on that. Otherwise one group lists the corners face by face, so a box
    // of 12 faces gives 36 indexes.
    if (node.indexGroups) {
        groups = *node.indexGroups;
    } else if (!node.faces.empty()) {
        groups.emplace_back();
        for (const auto& corners : node.faces)
            for (const std::int16_t corner : corners)
                groups.back().push_back(static_cast<std::uint16_t>(corner));
    }
    std::vector<std::int32_t> counts;
    std::vector<std::uint32_t> groupOffsets;
    for (const std::vector<std::uint16_t>& group : groups) {
        counts.push_back(static_cast<std::int32_t>(group.size()));
        groupOffsets.push_back(m_image.AppendArray(group));
    }
    if (!groupOffsets.empty())
        m_indexGroupOffsets.push_back(groupOffsets.front());
    // One zero word per group, so that this list has the same length as the counts and the
    // offsets.
    const std::vector<std::uint32_t> handles(groups.size(), 0);
    m_image.List(at + 256, m_image.AppendArray(counts), counts.size());
    m_image.List(at + 268, m_image.AppendArray(groupOffsets), groupOffsets.size());
    m_image.List(at + 280, m_image.AppendArray(handles), handles.size());
    m_image.U32(at + 296, kNoExtraIndexList);
    m_image.U32(at + 304, 3);
    m_image.I32(at + 312, node.animateUV ? 1 : 0);
    m_image.F32(at + 316, node.uvDirection[0]);
    m_image.F32(at + 320, node.uvDirection[1]);
    m_image.F32(at + 324, node.uvJitter);
    m_image.F32(at + 328, node.uvJitterSpeed);

    const std::size_t vertexCount = node.vertices.size();
    const bool skin = node.type == kModelNodeSkin;
    m_image.I32(at + 332, static_cast<std::int32_t>(skin ? kSkinVertexStride : kVertexStride));
    m_image.U32(at + 336, kVertexComponents);
    // Byte offsets of the components within a vertex, -1 for those it does not have. They have to
    // match the order of the appends below: position at 0, normal at 12, texture coordinates at
    // 24.
    const std::int32_t componentOffsets[11] = {0, 12, -1, 24, -1, -1, -1, -1, -1, -1, -1};
    for (std::uint32_t slot = 0; slot < 11; ++slot)
        m_image.I32(at + 340 + 4 * slot, componentOffsets[slot]);
    m_image.U16(at + 384, static_cast<std::uint16_t>(vertexCount));
    m_image.U16(at + 386, 1);
    m_image.U8(at + 388, node.lightMapped ? 1 : 0);
    m_image.U8(at + 391, node.castsShadow ? 1 : 0);
    m_image.U8(at + 392, node.beaming ? 1 : 0);
    m_image.U8(at + 393, 1);
    m_image.F32(at + 396, area);
    // The mesh's start in the vertex data, so it must be read before this mesh's vertices are
    // appended. After a single box of 8 plain vertices the next mesh starts at 8 * 32 = 256.
    m_image.I32(at + 404, static_cast<std::int32_t>(m_vertexData.size()));
    if (vertexCount != 0) {
        // The positions are stored twice: on their own in the image, and interleaved with the
        // other components in the vertex data.
        m_image.U32(at + 408, m_image.AppendArray(positions));
        for (std::size_t i = 0; i < vertexCount; ++i) {
            const ModelVertex& vertex = node.vertices[i];
            m_vertexData.append(reinterpret_cast<const char*>(vertex.position.data()), 12);
            m_vertexData.append(reinterpret_cast<const char*>(vertex.normal.data()), 12);
            m_vertexData.append(reinterpret_cast<const char*>(vertex.uv.data()), 8);
            if (!skin)
                continue;
            // A skin may give fewer influences than vertices; the others get a default one, so
            // that each vertex still fills the full stride of 64 bytes.
            const SkinInfluences influences = i < node.influences.size() ? node.influences[i] : SkinInfluences{};
            // The bone numbers are stored as floats, four of them in 16 bytes like the weights.
            std::array<float, 4> bones{};
            for (std::size_t k = 0; k < 4; ++k)
                bones[k] = static_cast<float>(influences.bones[k]);
            m_vertexData.append(reinterpret_cast<const char*>(influences.weights.data()), 16);
            m_vertexData.append(reinterpret_cast<const char*>(bones.data()), 16);
        }
    }

    // Builds a block of floats per vertex from the positions. With 3 it repeats the position; with
    // 2 it takes x and y alone, so the vertex (1, 0, 1) gives 1 and 0.
    const auto appendPoints = [this, vertexCount, &node](std::size_t floatsPerVertex) {
        std::vector<float> values;
        for (std::size_t i = 0; i < vertexCount; ++i)
            for (std::size_t k = 0; k < floatsPerVertex; ++k)
                values.push_back(k < 3 ? node.vertices[i].position[k] : 0.0f);
        return m_image.AppendArray(values);
    };
    switch (node.type) {
    case kModelNodeSkin:
        // Offsets within a skin vertex, not within the image: weights at 32, bone numbers at 48.
        m_image.U32(at + 424, kSkinWeightOffset);
        m_image.U32(at + 428, kSkinWeightOffset + 16);
        m_image.U32(at + 432, m_image.AppendArray(node.boneMap));
        m_image.U32(at + 436, static_cast<std::uint32_t>(node.boneMap.size()));
        // Fills the 17 slots that close the record with 0xFFFF. Left alone they would read as
        // zero.
        for (std::uint32_t i = 0; i < 17; ++i)
            m_image.U16(at + 476 + 2 * i, 0xFFFF);
        break;
    case kModelNodeDangly: {
        // Brought to one constraint per vertex, whatever the spec holds; vertices without one get
        // 0.
        std::vector<float> constraints = node.constraints;
        constraints.resize(vertexCount, 0.0f);
        m_image.List(at + 412, m_image.AppendArray(constraints), constraints.size());
        m_image.F32(at + 424, node.displacement);
        m_image.F32(at + 428, node.tightness);
        m_image.F32(at + 432, node.period);
        m_image.U32(at + 436, appendPoints(3));
        break;
    }
    case kModelNodeAabb: {
        std::vector<std::int32_t> all(node.faces.size());
        std::iota(all.begin(), all.end(), 0);
        // WriteFaceTree must not be called without faces. An empty list is not a leaf and would
        // split into two empty halves again and again. The record's zero stands for "no tree".
        if (!all.empty())
            m_image.U32(at + 412, WriteFaceTree(centres, all, node));
        break;
    }
    case kModelNodeGlowblade:
        m_image.U32(at + 412, appendPoints(3));
        m_image.U32(at + 416, appendPoints(2));
        m_image.U32(at + 420, appendPoints(3));
        break;
    default:
        break;
    }
}

// A face tree split at the median along the longest side of the centres'
// box; each leaf holds one face. Children are written before their parent.
std::uint32_t ModelLayout::WriteFaceTree(const std::vector<ModelPoint>& centres, const std::vector<std::int32_t>& faces,
                                         const ModelNodeSpec& node)
{
    // The box is grown from the faces' corners and so encloses whole triangles, while the centres
    // serve only to sort the faces. The infinities make the first corner replace both ends.
    ModelPoint low{INFINITY, INFINITY, INFINITY};
    ModelPoint high{-INFINITY, -INFINITY, -INFINITY};
    for (const std::int32_t face : faces)
        for (const std::int16_t corner : node.faces[static_cast<std::size_t>(face)])
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const float value = node.vertices[static_cast<std::size_t>(corner)].position[axis];
                low[axis] = std::min(low[axis], value);
                high[axis] = std::max(high[axis], value);
            }
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::int32_t leafFace = -1;
    std::int32_t plane = 0;
    if (faces.size() == 1) {
        leafFace = faces.front();
    } else {
        const ModelPoint size = Sub(high, low);
        // On equal sides x goes before y and y before z. The chosen axis is stored as a bit: 1, 2
        // or 4. A leaf keeps 0.
        const std::size_t axis = size[0] >= size[1] && size[0] >= size[2] ? 0 : (size[1] >= size[2] ? 1 : 2);
        plane = 1 << axis;
        std::vector<std::int32_t> sorted = faces;
        std::sort(sorted.begin(), sorted.end(), [&centres, axis](std::int32_t a, std::int32_t b) {
            return centres[static_cast<std::size_t>(a)][axis] < centres[static_cast<std::size_t>(b)][axis];
        });
        // The split is by number of faces, not by position, so faces with the same centre are
        // divided as well. With two or more faces both halves are non-empty: three split into 1
        // and 2. This is what ends the recursion.
        const auto half = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
        first = WriteFaceTree(centres, std::vector<std::int32_t>(sorted.begin(), half), node);
        second = WriteFaceTree(centres, std::vector<std::int32_t>(half, sorted.end()), node);
    }
    // Appended only after both halves have been written, because their offsets go into this node.
    // A leaf has zero for both children and its face's number; an inner node has -1 as the face.
    const std::uint32_t at = m_image.Append(std::string(40, '\0').data(), 40);
    m_image.Point(at, low);
    m_image.Point(at + 12, high);
    m_image.U32(at + 24, first);
    m_image.U32(at + 28, second);
    m_image.I32(at + 32, leafFace);
    m_image.I32(at + 36, plane);
    return at;
}

ModelNodeSpec PlainNode(std::string_view name)
{
    ModelNodeSpec node;
    node.name = name;
    return node;
}

} // namespace

// The layout exists for this one expression only, so its reference to the model cannot outlive the
// argument.
BinaryModelFiles WriteBinaryModel(const ModelSpec& model)
{
    return ModelLayout(model).Write();
}

// A box with 8 vertices shared between its six sides. Since a corner belongs to three sides, no
// normal is set on the vertices.
ModelNodeSpec BoxMeshNode(std::string_view name, const ModelPoint& low, const ModelPoint& high,
                          std::string_view texture)
{
    ModelNodeSpec mesh;
    mesh.type = kModelNodeTriMesh;
    mesh.name = name;
    mesh.texture0 = texture;
    for (int corner = 0; corner < 8; ++corner) {
        ModelVertex vertex;
        // The three bits of the corner number choose the high end for x, y and z. Corner 5 is
        // binary 101: high x, low y, high z. The face table below depends on this numbering.
        vertex.position = {(corner & 1) ? high[0] : low[0], (corner & 2) ? high[1] : low[1],
                           (corner & 4) ? high[2] : low[2]};
        vertex.uv = {(corner & 1) ? 1.0f : 0.0f, (corner & 2) ? 1.0f : 0.0f};
        mesh.vertices.push_back(vertex);
    }
    // Two outward-facing triangles a side.
    mesh.faces = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                  {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    return mesh;
}

ModelSpec CubeModel(std::string_view name, std::string_view texture, float size)
{
    ModelSpec model;
    model.name = name;
    const float half = size / 2.0f;
    model.boundsMin = {-half, -half, -half};
    model.boundsMax = {half, half, half};
    // Half the cube's diagonal, the distance from the centre to a corner. For a size of 0.5 that
    // is 0.25 * 1.732, about 0.433.
    model.radius = half * std::sqrt(3.0f);
    model.nodes.push_back(PlainNode(name));
    // Names the mesh by its future index; the mesh has to be the next node added.
    model.nodes[0].children = {1};
    model.nodes.push_back(BoxMeshNode(std::string(name) + "_mesh", {-half, -half, -half}, {half, half, half}, texture));
    return model;
}

// Node 3 appears among the children of two nodes, so the result is not a strict tree.
// WriteNodeList keeps a single parent for it, while both children lists lead to its offset.
ModelSpec SharedChildModel(std::string_view name)
{
    ModelSpec model;
    model.name = name;
    model.nodes = {PlainNode(name), PlainNode("left"), PlainNode("right"),
                   BoxMeshNode("shared", {0, 0, 0}, {1, 1, 1}, "shared_tex")};
    model.nodes[0].children = {1, 2};
    model.nodes[1].children = {3};
    model.nodes[2].children = {3};
    return model;
}

ModelSpec LightWithFlaresModel(std::string_view name)
{
    ModelSpec model;
    model.name = name;
    model.nodes = {PlainNode(name), PlainNode("lamp")};
    model.nodes[0].children = {1};
    // The reference into the vector holds because no node is added after this point.
    ModelNodeSpec& light = model.nodes[1];
    light.type = kModelNodeLight;
    light.position = {0.0f, 0.0f, 2.0f};
    light.flareRadius = 3.0f;
    light.generateFlare = 1;
    light.flareTextures = {"flare_a", "flare_b", "flare_c"};
    light.flareSizes = {1.0f, 0.5f, 0.25f};
    light.flarePositions = {0.0f, 0.5f, 1.0f};
    light.flareColorShifts = {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}};
    // The colour and radius are controllers with one key at time 0, that is, constants. The
    // initialisers are the target, the offset of a resting value, the column count, the Bezier
    // flag, the times and the values.
    light.controllers.push_back({kControllerLightColor, -1, 3, false, {0.0f}, {1.0f, 0.8f, 0.6f}});
    light.controllers.push_back({kControllerLightRadius, -1, 1, false, {0.0f}, {6.0f}});
    return model;
}

namespace {

constexpr float kRoomSize = 10.0f;

// A mesh node of unit squares over x and y 0 .. size at height 0, facing up.
ModelNodeSpec FloorGridNode(std::string_view name, std::string_view texture, int size)
{
    ModelNodeSpec mesh;
    mesh.type = kModelNodeTriMesh;
    mesh.name = name;
    mesh.texture0 = texture;
    // One more vertex than squares along a side: size 10 gives 11 * 11 = 121 vertices and 200
    // faces.
    const int side = size + 1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            mesh.vertices.push_back({{static_cast<float>(x), static_cast<float>(y), 0.0f},
                                     {0.0f, 0.0f, 1.0f},
                                     {static_cast<float>(x), static_cast<float>(y)}});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Vertices were added row by row, so with size 10 the vertex at x = 1, y = 2 is 2 * 11
            // + 1 = 23. The result is a signed 16-bit number, which holds for sizes up to 180 (181
            // * 181 = 32761 vertices).
            const auto at = [side](int i, int j) { return static_cast<std::int16_t>(j * side + i); };
            mesh.faces.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            mesh.faces.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    }
    return mesh;
}

// Appends a quad of four corners (counter-clockwise seen from its front) as
// two faces of the surface.
void AddWalkQuad(ModelNodeSpec& mesh, const std::array<ModelPoint, 4>& corners, std::int32_t surface)
{
    // Read before the corners are added, so it is the number of the first new vertex and the faces
    // below count from it.
    const auto first = static_cast<std::int16_t>(mesh.vertices.size());
    // Computed from the first three corners, which must not lie on one line, as the length is used
    // as a divisor. The quad gets four vertices of its own, so neighbouring quads can have
    // different normals.
    const ModelPoint normal = [&] {
        const ModelPoint u{corners[1][0] - corners[0][0], corners[1][1] - corners[0][1], corners[1][2] - corners[0][2]};
        const ModelPoint v{corners[2][0] - corners[1][0], corners[2][1] - corners[1][1], corners[2][2] - corners[1][2]};
        ModelPoint n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (float& c : n)
            c /= length;
        return n;
    }();
    for (const ModelPoint& corner : corners)
        mesh.vertices.push_back({corner, normal, {0.0f, 0.0f}});
    mesh.faces.push_back({first, static_cast<std::int16_t>(first + 1), static_cast<std::int16_t>(first + 2)});
    mesh.faces.push_back({first, static_cast<std::int16_t>(first + 2), static_cast<std::int16_t>(first + 3)});
    // Growing the list gives the surface to the two new faces alone; earlier entries keep theirs.
    // This needs the list to match the faces before the call. In AmberRoomModel faces 0 to 3 have
    // surface 1 and faces 4 and 5 have 30.
    mesh.faceSurfaces.resize(mesh.faces.size(), surface);
}

ModelNodeSpec WalkFloorNode(std::string_view name)
{
    ModelNodeSpec walk;
    walk.type = kModelNodeAabb;
    walk.name = name;
    AddWalkQuad(walk, {{{0, 0, 0}, {kRoomSize, 0, 0}, {kRoomSize, kRoomSize, 0}, {0, kRoomSize, 0}}}, 1);
    return walk;
}

// The bounds and the root node that the rooms share; callers add the children. The radius of 8
// covers the box around its middle, whose half diagonal is the root of 25 + 25 + 4, about 7.35.
ModelSpec RoomShell(std::string_view name)
{
    ModelSpec model;
    model.name = name;
    model.boundsMin = {0.0f, 0.0f, 0.0f};
    model.boundsMax = {kRoomSize, kRoomSize, 4.0f};
    model.radius = 8.0f;
    model.nodes.push_back(PlainNode(name));
    return model;
}

} // namespace

ModelSpec AmberRoomModel()
{
    ModelSpec model = RoomShell("zt_amber");
    // The indexes follow the order of the push_back calls below: floor, walk mesh, light and
    // props. The reference is node 5 and hangs under the props, so inserting a node in between
    // means renumbering both children lists.
    model.nodes[0].children = {1, 2, 3, 4};
    model.nodes.push_back(FloorGridNode("zt_amber_floor", "zt_orange", static_cast<int>(kRoomSize)));

    ModelNodeSpec walk = WalkFloorNode("zt_amber_walk");
    // The wall faces -x, the way a walker from the room's start meets it.
    AddWalkQuad(walk, {{{8, 0, 0}, {8, 0, 4}, {8, kRoomSize, 4}, {8, kRoomSize, 0}}}, 1);
    // A platform of 2 by 2 at height 2 above the floor's corner, facing up, with a surface of its
    // own.
    AddWalkQuad(walk, {{{0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}}}, 30);
    model.nodes.push_back(walk);

    ModelNodeSpec light = PlainNode("zt_amber_light");
    light.type = kModelNodeLight;
    light.position = {5.0f, 5.0f, 1.0f};
    light.dynamicType = 1;
    light.flareRadius = 1.0f;
    light.generateFlare = 1;
    light.flareTextures = {"zt_flare"};
    light.flareSizes = {1.0f};
    light.flarePositions = {0.0f};
    light.flareColorShifts = {{0.0f, 0.0f, 0.0f}};
    light.controllers.push_back({kControllerLightColor, -1, 3, false, {0.0f}, {1.0f, 0.0f, 0.0f}});
    light.controllers.push_back({kControllerLightRadius, -1, 1, false, {0.0f}, {5.0f}});
    model.nodes.push_back(light);

    ModelNodeSpec props = PlainNode("zt_amber_props");
    props.position = {1.0f, 0.0f, 0.0f};
    props.children = {5};
    model.nodes.push_back(props);
    ModelNodeSpec reference = PlainNode("zt_amber_ref");
    reference.type = kModelNodeReference;
    // Relative to its parent at (1, 0, 0), so the reference stands at (2, 8, 0) in the room as
    // long as no node above it is moved or turned.
    reference.position = {1.0f, 8.0f, 0.0f};
    reference.refModel = "zt_marker";
    model.nodes.push_back(reference);
    return model;
}

ModelSpec CobaltRoomModel()
{
    ModelSpec model = RoomShell("zt_cobalt");
    model.nodes[0].children = {1, 2};
    model.nodes.push_back(FloorGridNode("zt_cobalt_floor", "zt_blue", static_cast<int>(kRoomSize)));
    model.nodes.push_back(WalkFloorNode("zt_cobalt_walk"));
    return model;
}

ModelSpec WalledRoomModel(std::string_view name, unsigned walls)
{
    static constexpr std::int32_t kRampart = 7;
    static constexpr float kNear = 2.0f;
    static constexpr float kFar = kRoomSize - kNear;
    static constexpr float kHeight = 4.0f;
    // The order is that of the bits in walls: bit 0 is the wall at x = 2, bit 1 at x = 8, bit 2 at
    // y = 2 and bit 3 at y = 8. A value of 5 builds the walls at x = 2 and y = 2, and higher bits
    // have no effect. By their corner order the first two face -x and the last two -y.
    const std::array<std::array<ModelPoint, 4>, 4> sides{{
        {{{kNear, 0, 0}, {kNear, 0, kHeight}, {kNear, kRoomSize, kHeight}, {kNear, kRoomSize, 0}}},
        {{{kFar, 0, 0}, {kFar, 0, kHeight}, {kFar, kRoomSize, kHeight}, {kFar, kRoomSize, 0}}},
        {{{0, kNear, 0}, {kRoomSize, kNear, 0}, {kRoomSize, kNear, kHeight}, {0, kNear, kHeight}}},
        {{{0, kFar, 0}, {kRoomSize, kFar, 0}, {kRoomSize, kFar, kHeight}, {0, kFar, kHeight}}},
    }};
    ModelSpec model = RoomShell(name);
    model.nodes[0].children = {1};
    ModelNodeSpec walk = WalkFloorNode(std::string(name) + "_walk");
    for (std::size_t side = 0; side < sides.size(); ++side) {
        if ((walls & (1u << side)) != 0)
            AddWalkQuad(walk, sides[side], kRampart);
    }
    model.nodes.push_back(walk);
    return model;
}

ModelSpec MarkerModel()
{
    return CubeModel("zt_marker", "zt_marker", 0.5f);
}

ModelSpec LookAtRigModel(std::string_view name)
{
    ModelSpec model;
    model.name = name;
    model.nodes = {PlainNode(name), PlainNode("neck"), PlainNode("hturn_g")};
    model.nodes[0].children = {1};
    model.nodes[1].children = {2};
    model.nodes[1].position = {0.0f, 0.0f, 1.0f};
    model.nodes[2].position = {0.0f, 0.0f, 0.5f};
    ModelAnimationSpec stand;
    stand.name = "stand";
    // The animation repeats the model's names and child indexes. WriteNode finds the model's node
    // by name, so a changed name in one list has to be changed in the other.
    stand.nodes = {PlainNode(name), PlainNode("neck"), PlainNode("hturn_g")};
    stand.nodes[0].children = {1};
    stand.nodes[1].children = {2};
    ModelController still;
    still.target = kControllerOrientation;
    still.columns = 4;
    still.times = {0.0f};
    // No rotation, in the order x, y, z, w that keys use. A node's own orientation is kept with w
    // first.
    still.values = {0.0f, 0.0f, 0.0f, 1.0f};
    stand.nodes[2].controllers.push_back(still);
    model.animations.push_back(stand);
    return model;
}

ModelSpec LookAtTargetModel(std::string_view name)
{
    ModelSpec model;
    model.name = std::string(name) + "_target";
    // Uses the name with its suffix, so the root node is called the same as the model.
    model.nodes = {PlainNode(model.name), PlainNode("hook")};
    model.nodes[0].children = {1};
    model.nodes[1].position = {0.0f, 0.0f, 1.0f};
    return model;
}

ModelSpec FiveIndexModel(std::string_view name)
{
    // The mesh is node 1 of the cube. Its 12 faces stay in the face list; only the index group
    // changes, to a length that is not a multiple of three.
    ModelSpec model = CubeModel(name);
    model.nodes[1].indexGroups = std::vector<std::vector<std::uint16_t>>{{0, 1, 2, 3, 4}};
    return model;
}

ModelSpec SuperModelLink(std::string_view name, std::string_view superModel)
{
    ModelSpec model;
    model.name = name;
    model.superModel = superModel;
    model.nodes.push_back(PlainNode(name));
    return model;
}

// Converts a place in the emitter's property list to a controller code, in steps of four: place 2
// (birth rate) gives 76 + 8 = 84.
std::uint32_t EmitterPropertyCode(int place)
{
    constexpr std::uint32_t kFirstEmitterCode = 76;
    return kFirstEmitterCode + 4 * static_cast<std::uint32_t>(place);
}

ModelController EmitterRest(int place, std::vector<float> value)
{
    ModelController controller;
    controller.target = EmitterPropertyCode(place);
    // The column count must be read before the values are moved out below. One key at time 0 makes
    // the property a constant.
    controller.columns = static_cast<int>(value.size());
    controller.times = {0.0f};
    controller.values = std::move(value);
    return controller;
}

ModelSpec EmitterKindsModel(std::string_view name)
{
    // Places in the emitter's property list.
    constexpr int kAlphaStart = 1, kBirthrate = 2, kBounceCo = 3, kFps = 6, kFrameEnd = 7, kGrav = 9,
                  kLifeExp = 10, kMass = 11, kSizeStart = 16, kSizeEnd = 17, kThreshold = 21, kVelocity = 22,
                  kColorStart = 46;
    constexpr std::uint32_t kP2P = 0x1, kBounce = 0x10;
    ModelSpec model;
    model.name = name;
    model.nodes.push_back(PlainNode(name));
    // Adds an emitter under the root, with the given controllers and the resting values shared by
    // all of them. The returned reference points into model.nodes and ends with the next node
    // added, so a caller changes the emitter at once or keeps its index.
    const auto emitter = [&model](const char* emitterName, const char* update, const char* blend,
                                  std::vector<ModelController> controllers) -> ModelNodeSpec& {
        ModelNodeSpec node = PlainNode(emitterName);
        node.type = kModelNodeEmitter;
        node.update = update;
        node.blend = blend;
        node.emitterTexture = "spark_tex";
        node.position = {0.0f, 0.0f, 1.0f};
        node.controllers = std::move(controllers);
        node.controllers.push_back(EmitterRest(kAlphaStart, {1.0f}));
        node.controllers.push_back(EmitterRest(kSizeStart, {0.2f}));
        node.controllers.push_back(EmitterRest(kSizeEnd, {0.1f}));
        node.controllers.push_back(EmitterRest(kColorStart, {1.0f, 0.8f, 0.4f}));
        // The size before the push_back is the index the new node will have.
        model.nodes[0].children.push_back(static_cast<int>(model.nodes.size()));
        model.nodes.push_back(node);
        return model.nodes.back();
    };
    emitter("fountain", "Fountain", "Lighten",
            {EmitterRest(kBirthrate, {10.0f}), EmitterRest(kLifeExp, {1.0f}), EmitterRest(kVelocity, {1.0f})});
    emitter("trail", "Fountain", "Normal", {EmitterRest(kBirthrate, {4.0f}), EmitterRest(kLifeExp, {2.0f})})
        .spawnType = 1;
    ModelNodeSpec& blast =
        emitter("blast", "Explosion", "Lighten",
                {EmitterRest(kBirthrate, {5.0f}), EmitterRest(kLifeExp, {1.0f}), EmitterRest(kVelocity, {3.0f})});
    blast.blastRadius = 2.0f;
    blast.blastLength = 0.5f;
    emitter("bouncer", "Fountain", "Normal",
            {EmitterRest(kBirthrate, {5.0f}), EmitterRest(kLifeExp, {2.0f}), EmitterRest(kMass, {1.0f}),
             EmitterRest(kBounceCo, {0.5f})})
        .emitterFlags = kBounce;
    // Kept as an index because the target is added after the emitter, which could leave a
    // reference dangling. The target becomes a child of the seeker, not of the root.
    const int seeker = static_cast<int>(model.nodes.size());
    emitter("seeker", "Fountain", "Lighten",
            {EmitterRest(kBirthrate, {5.0f}), EmitterRest(kLifeExp, {2.0f}), EmitterRest(kGrav, {4.0f}),
             EmitterRest(kThreshold, {0.2f})})
        .emitterFlags = kP2P;
    ModelNodeSpec target = PlainNode("seek_target");
    target.type = kModelNodeReference;
    target.refModel = "zt_seek_target";
    target.position = {3.0f, 0.0f, 0.0f};
    model.nodes[static_cast<std::size_t>(seeker)].children.push_back(static_cast<int>(model.nodes.size()));
    model.nodes.push_back(target);
    emitter("chunks", "Explosion", "Normal", {EmitterRest(kBirthrate, {3.0f}), EmitterRest(kLifeExp, {1.0f})})
        .chunkName = "zt_chunk";
    ModelNodeSpec& single = emitter("single", "Single", "Normal",
                                    {EmitterRest(kBirthrate, {1.0f}), EmitterRest(kLifeExp, {4.0f}),
                                     EmitterRest(kFps, {4.0f}), EmitterRest(kFrameEnd, {3.0f})});
    single.emitterTexture = "grid_tex";
    // A grid of 2 by 2 has 4 cells, which the last frame of 3 covers when frames count from 0.
    single.xGrid = 2;
    single.yGrid = 2;
    return model;
}

ModelSpec LightningModel(std::string_view name, std::string_view target)
{
    // Places in the emitter's property list.
    constexpr int kAlphaStart = 1, kAlphaEnd = 0, kSizeStart = 16, kSizeEnd = 17, kLightningDelay = 26,
                  kLightningRadius = 27, kLightningScale = 28, kLightningSubDiv = 29, kLightningZigzag = 30,
                  kTargetSize = 38, kNumControlPts = 39, kControlPtRadius = 40, kControlPtDelay = 41,
                  kTangentSpread = 42, kTangentLength = 43, kColorEnd = 45, kColorStart = 46;
    ModelSpec model;
    model.name = name;
    model.nodes.push_back(PlainNode(name));
    ModelNodeSpec bolt = PlainNode("bolt");
    bolt.type = kModelNodeEmitter;
    bolt.update = "Lightning";
    bolt.render = "Linked";
    bolt.blend = "Lighten";
    bolt.emitterTexture = "bolt_tex";
    bolt.numBranches = 2;
    // The order of the controllers is free, since each carries its own code. The two colours have
    // three values and the other properties one.
    bolt.controllers = {EmitterRest(kAlphaStart, {1.0f}),       EmitterRest(kAlphaEnd, {1.0f}),
                        EmitterRest(kSizeStart, {0.05f}),       EmitterRest(kSizeEnd, {0.05f}),
                        EmitterRest(kLightningDelay, {0.1f}),   EmitterRest(kLightningRadius, {0.5f}),
                        EmitterRest(kLightningScale, {1.0f}),   EmitterRest(kLightningSubDiv, {2.0f}),
                        EmitterRest(kLightningZigzag, {0.0f}),  EmitterRest(kTargetSize, {0.0f}),
                        EmitterRest(kNumControlPts, {0.0f}),    EmitterRest(kControlPtRadius, {0.2f}),
                        EmitterRest(kControlPtDelay, {0.5f}),   EmitterRest(kTangentSpread, {0.5f}),
                        EmitterRest(kTangentLength, {0.5f}),    EmitterRest(kColorStart, {0.6f, 0.7f, 1.0f}),
                        EmitterRest(kColorEnd, {0.6f, 0.7f, 1.0f})};
    model.nodes[0].children.push_back(1);
    model.nodes.push_back(bolt);
    ModelNodeSpec hook = PlainNode("hook");
    hook.type = kModelNodeReference;
    hook.refModel = target;
    hook.position = {3.0f, 0.0f, 0.0f};
    // The hook is node 2 and hangs under the bolt, so its position is an offset from the bolt.
    model.nodes[1].children.push_back(2);
    model.nodes.push_back(hook);
    return model;
}

ModelSpec EveryKindModel(std::string_view name)
{
    ModelSpec model;
    model.name = name;
    model.classification = 0x04;
    model.nodes.push_back(PlainNode(name));
    const std::uint16_t meshKinds[] = {kModelNodeTriMesh, kModelNodeSkin, kModelNodeDangly, kModelNodeAabb,
                                       kModelNodeGlowblade};
    for (const std::uint16_t kind : meshKinds) {
        // The kind's number in the name keeps the names distinct. Equal names would share one
        // entry in the name table and one node number.
        ModelNodeSpec mesh = BoxMeshNode("mesh" + std::to_string(kind), {0, 0, 0}, {1, 1, 1}, "kind_tex");
        mesh.type = kind;
        if (kind == kModelNodeSkin)
            mesh.boneMap = {0, 1, -1};
        if (kind == kModelNodeDangly) {
            // One constraint for each of the box's 8 vertices.
            mesh.constraints.assign(8, 0.5f);
            mesh.displacement = 0.1f;
            mesh.tightness = 2.0f;
            mesh.period = 1.0f;
        }
        model.nodes.push_back(mesh);
    }
    ModelSpec light = LightWithFlaresModel("unused");
    // Only the light node is copied out of the helper model; it has no children whose indexes
    // would need changing.
    model.nodes.push_back(light.nodes[1]);
    ModelNodeSpec emitter = PlainNode("sparks");
    emitter.type = kModelNodeEmitter;
    emitter.emitterTexture = "spark_tex";
    model.nodes.push_back(emitter);
    ModelNodeSpec reference = PlainNode("hook");
    reference.type = kModelNodeReference;
    reference.refModel = "hooked";
    model.nodes.push_back(reference);
    // Runs after the last node has been added and starts at 1, so the root gets every other node
    // as a child but not itself.
    for (int i = 1; i < static_cast<int>(model.nodes.size()); ++i)
        model.nodes[0].children.push_back(i);

    // A keyed position, a Bezier scalar and a keyed orientation.
    model.nodes[1].controllers.push_back({kControllerPosition, 16, 3, false, {0.0f, 1.0f}, {0, 0, 0, 0, 0, 1}});
    model.nodes[1].controllers.push_back(
        {kControllerMeshAlpha, -1, 1, true, {0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f}});
    model.nodes[1].controllers.push_back({kControllerOrientation, 28, 4, false, {0.0f}, {0, 0, 0, 1}});
    model.animationRoot = 0;

    ModelAnimationSpec wave;
    wave.name = "wave";
    wave.length = 2.0f;
    wave.rootNodeName = std::string(name);
    wave.events = {{0.5f, "hit"}, {1.5f, "snd_footstep"}};
    // Named after the model's node 1, so the keys below move that mesh; its place in this
    // animation's list happens to be 1 as well.
    wave.nodes = {PlainNode(name), PlainNode(model.nodes[1].name)};
    wave.nodes[0].children = {1};
    wave.nodes[1].controllers.push_back({kControllerPosition, 16, 3, false, {0.0f, 2.0f}, {0, 0, 0, 0, 0, 2}});
    model.animations.push_back(wave);
    return model;
}

namespace {

// The state of one model source while its lines are read.
class ModelTextReader {
public:
    explicit ModelTextReader(ModelSpec& model) : m_model(model) {}

    bool Read(const std::string& text, std::string& error);

private:
    // Returns false so that a check can end in "|| Fail(...)". It keeps the text in m_error, and
    // Read hands it to the caller.
    bool Fail(const std::string& fault)
    {
        m_error = "line " + std::to_string(m_lineNumber) + ": " + fault;
        return false;
    }
    // The next line that is not blank or a comment, its words in words.
    bool NextLine(std::istringstream& lines, std::istringstream& words, std::string& keyword);
    bool ReadModelLine(std::istringstream& lines, const std::string& keyword, std::istringstream& words);
    bool ReadNodeLine(std::istringstream& lines, const std::string& keyword, std::istringstream& words);
    bool ReadCountedLines(std::istringstream& lines, std::istringstream& words, int floatsPerLine,
                          std::vector<std::vector<float>>& rows);
    bool ReadEmitterLine(const std::string& keyword, std::istringstream& words);
    bool FinishNode();
    bool ReadAnimationLine(std::istringstream& lines, const std::string& keyword, std::istringstream& words);
    bool ReadKeys(std::istringstream& lines, const std::string& keyword, std::istringstream& words);
    bool FinishAnimation();

    // Filled while reading, so it holds a partial model when reading fails.
    ModelSpec& m_model;
    std::string m_error;
    int m_lineNumber = 0;
    bool m_inNode = false;
    // The node being read, which joins the model only in FinishNode. Until then its index is the
    // number of nodes already there.
    ModelNodeSpec m_node;
    std::vector<std::vector<float>> m_verts;
    std::vector<std::vector<float>> m_tverts;
    // Rows of 8 numbers: 0 to 2 are places in m_verts, 4 to 6 places in m_tverts, and 7 is the
    // material. They are resolved in FinishNode, so a node may list its faces before its vertices.
    std::vector<std::vector<float>> m_faces;
    // The animation being read, and the node of it whose keys come next.
    bool m_inAnimation = false;
    ModelAnimationSpec m_animation;
    // Empty while no node of the animation is open; the name doubles as the state.
    std::string m_keyedNode;
    std::map<std::string, std::vector<ModelController>> m_keys;
};

bool ModelTextReader::NextLine(std::istringstream& lines, std::istringstream& words, std::string& keyword)
{
    for (std::string line; std::getline(lines, line);) {
        // Counts skipped lines too, so that error texts give the line's place in the source.
        ++m_lineNumber;
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        // The stream has usually reached its end on the previous line, and str alone does not
        // reset that state; without clear each later read would fail.
        words.clear();
        words.str(line.substr(start));
        // Only the first word is lower-cased. Names further along the line keep their case, and
        // the caller goes on reading them from words.
        words >> keyword;
        std::transform(keyword.begin(), keyword.end(), keyword.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return true;
    }
    return false;
}

bool ModelTextReader::Read(const std::string& text, std::string& error)
{
    std::istringstream lines(text);
    std::istringstream words;
    std::string keyword;
    bool ended = false;
    if (!NextLine(lines, words, keyword) || keyword != "model" || !(words >> m_model.name)) {
        error = "the source does not start with \"model <name>\"";
        return false;
    }
    while (!ended && NextLine(lines, words, keyword)) {
        // At endmodel the comma expression sets ended first and then fails if a node or animation
        // is still open. The open node is tested before the animation. Text after endmodel is not
        // read.
        const bool read = keyword == "endmodel"
                              ? (ended = true, (!m_inNode && !m_inAnimation) || Fail("endmodel inside a block"))
                          : m_inNode      ? ReadNodeLine(lines, keyword, words)
                          : m_inAnimation ? ReadAnimationLine(lines, keyword, words)
                                          : ReadModelLine(lines, keyword, words);
        if (!read) {
            error = m_error;
            return false;
        }
    }
    if (!ended || m_model.nodes.empty()) {
        error = ended ? "the model has no nodes" : "the source has no \"endmodel\"";
        return false;
    }
    return true;
}

bool ModelTextReader::ReadModelLine(std::istringstream&, const std::string& keyword, std::istringstream& words)
{
    if (keyword == "radius")
        return static_cast<bool>(words >> m_model.radius) || Fail("radius needs a number");
    if (keyword == "bmin" || keyword == "bmax") {
        ModelPoint& point = keyword == "bmin" ? m_model.boundsMin : m_model.boundsMax;
        return static_cast<bool>(words >> point[0] >> point[1] >> point[2]) || Fail(keyword + " needs three numbers");
    }
    // FinishAnimation copies the tree as it stands at that moment, so the nodes have to come first
    // in the source.
    if (keyword == "anim") {
        if (m_model.nodes.empty())
            return Fail("an animation before the model's nodes");
        m_animation = ModelAnimationSpec();
        m_keys.clear();
        m_keyedNode.clear();
        m_inAnimation = true;
        return static_cast<bool>(words >> m_animation.name >> m_animation.length) ||
               Fail("anim needs a name and a length");
    }
    if (keyword != "node")
        return Fail("\"" + keyword + "\" is not a model line");
    std::string kind;
    // Cleared for each node, so that nothing from the previous one carries over. The lists need it
    // most, since ReadCountedLines appends to them.
    m_node = ModelNodeSpec();
    m_verts.clear();
    m_tverts.clear();
    m_faces.clear();
    if (!(words >> kind >> m_node.name))
        return Fail("node needs a kind and a name");
    // The kind is compared as written, in lower case, unlike the keywords.
    const std::map<std::string, std::uint16_t> kinds = {{"dummy", kModelNodePlain},
                                                        {"trimesh", kModelNodeTriMesh},
                                                        {"aabb", kModelNodeAabb},
                                                        {"danglymesh", kModelNodeDangly},
                                                        {"light", kModelNodeLight},
                                                        {"emitter", kModelNodeEmitter}};
    const auto found = kinds.find(kind);
    if (found == kinds.end())
        return Fail("the node kind \"" + kind + "\" is not one the writer carries");
    m_node.type = found->second;
    m_inNode = true;
    return true;
}

bool ModelTextReader::ReadCountedLines(std::istringstream& lines, std::istringstream& words, int floatsPerLine,
                                       std::vector<std::vector<float>>& rows)
{
    int count = 0;
    // The upper limit is the largest value a signed 16-bit index holds.
    if (!(words >> count) || count < 0 || count > 32767)
        return Fail("a list needs its count");
    std::istringstream row;
    std::string first;
    for (int i = 0; i < count; ++i) {
        if (!NextLine(lines, row, first))
            return Fail("the list ends early");
        std::vector<float> values(static_cast<std::size_t>(floatsPerLine));
        // NextLine has already taken the first word as the keyword, so the first number is read
        // from that word and the others from the rest of the line. Blank lines and comments within
        // the list do not count towards its length.
        std::istringstream number(first);
        if (!(number >> values[0]))
            return Fail("a list line needs " + std::to_string(floatsPerLine) + " numbers");
        for (int k = 1; k < floatsPerLine; ++k)
            if (!(row >> values[static_cast<std::size_t>(k)]))
                return Fail("a list line needs " + std::to_string(floatsPerLine) + " numbers");
        rows.push_back(values);
    }
    return true;
}

bool ModelTextReader::ReadNodeLine(std::istringstream& lines, const std::string& keyword, std::istringstream& words)
{
    auto point = [&words](ModelPoint& value) { return static_cast<bool>(words >> value[0] >> value[1] >> value[2]); };
    const bool isMesh = IsMesh(m_node.type);
    const bool isLight = m_node.type == kModelNodeLight;
    if (keyword == "endnode")
        return FinishNode();
    if (keyword == "parent") {
        std::string parent;
        words >> parent;
        std::transform(parent.begin(), parent.end(), parent.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Only the first node may be without a parent, and it becomes the root at index 0.
        if (parent == "null")
            return m_model.nodes.empty() || Fail("a second node without a parent");
        const auto found = std::find_if(m_model.nodes.begin(), m_model.nodes.end(), [&parent](const ModelNodeSpec& node) {
            std::string name = node.name;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return name == parent;
        });
        if (found == m_model.nodes.end())
            return Fail("the parent \"" + parent + "\" comes before no node");
        // The index that this node will get in FinishNode. It is right because no other node can
        // be added while this one is open.
        found->children.push_back(static_cast<int>(m_model.nodes.size()));
        return true;
    }
    if (keyword == "position")
        return point(m_node.position) || Fail("position needs three numbers");
    if (keyword == "orientation") {
        ModelPoint axis;
        float angle = 0.0f;
        if (!point(axis) || !(words >> angle))
            return Fail("orientation needs an axis and an angle");
        // Dividing by the length lets the axis have any length. The axis (0, 0, 2) with the angle
        // 1.5708 gives s = 0.7071 / 2 and the orientation (0.7071, 0, 0, 0.7071), w first. A zero
        // axis leaves the default orientation.
        const float length = std::sqrt(Dot(axis, axis));
        if (length > 0.0f) {
            const float s = std::sin(angle / 2.0f) / length;
            m_node.orientation = {std::cos(angle / 2.0f), axis[0] * s, axis[1] * s, axis[2] * s};
        }
        return true;
    }
    if (isMesh && keyword == "bitmap")
        return static_cast<bool>(words >> m_node.texture0) || Fail("bitmap needs a name");
    if (isMesh && (keyword == "shadow" || keyword == "beaming")) {
        int on = 0;
        if (!(words >> on))
            return Fail(keyword + " needs a number");
        (keyword == "shadow" ? m_node.castsShadow : m_node.beaming) = on != 0;
        // Set from both flags on each of the two lines, so either one is enough to ask for
        // neighbours and their order does not matter.
        m_node.neighbours = m_node.castsShadow || m_node.beaming;
        return true;
    }
    if (isMesh && (keyword == "diffuse" || keyword == "ambient"))
        return point(keyword == "diffuse" ? m_node.diffuse : m_node.ambient) || Fail(keyword + " needs three numbers");
    if (isMesh && keyword == "verts")
        return ReadCountedLines(lines, words, 3, m_verts);
    if (isMesh && keyword == "tverts")
        return ReadCountedLines(lines, words, 3, m_tverts);
    if (isMesh && keyword == "faces")
        return ReadCountedLines(lines, words, 8, m_faces);
    if (isLight && (keyword == "color" || keyword == "radius")) {
        ModelController controller;
        controller.times = {0.0f};
        controller.target = keyword == "color" ? kControllerLightColor : kControllerLightRadius;
        controller.columns = keyword == "color" ? 3 : 1;
        controller.values.resize(static_cast<std::size_t>(controller.columns));
        for (float& value : controller.values)
            if (!(words >> value))
                return Fail(keyword + " needs " + std::to_string(controller.columns) + " numbers");
        m_node.controllers.push_back(controller);
        return true;
    }
    // The lines common to all kinds have been handled above, so whatever is left for an emitter
    // goes to its own reader, which also rejects unknown keywords.
    if (m_node.type == kModelNodeEmitter)
        return ReadEmitterLine(keyword, words);
    if (isLight && keyword == "flareradius")
        return static_cast<bool>(words >> m_node.flareRadius) || Fail("flareradius needs a number");
    if (isLight && keyword == "lightpriority")
        return static_cast<bool>(words >> m_node.lightPriority) || Fail("lightpriority needs a number");
    if (isLight && keyword == "shadow")
        return static_cast<bool>(words >> m_node.shadow) || Fail("shadow needs a number");
    return Fail("\"" + keyword + "\" is not a line of this node");
}

bool ModelTextReader::ReadEmitterLine(const std::string& keyword, std::istringstream& words)
{
    // The animated properties by their keywords, lower-cased, in the
    // emitter's property order.
    static const std::vector<std::string> kProperties = {
        "alphaend", "alphastart", "birthrate", "bounce_co", "combinetime", "drag", "fps", "frameend", "framestart",
        "grav", "lifeexp", "mass", "p2p_bezier2", "p2p_bezier3", "particlerot", "randvel", "sizestart", "sizeend",
        "sizestart_y", "sizeend_y", "spread", "threshold", "velocity", "xsize", "ysize", "blurlength",
        "lightningdelay", "lightningradius", "lightningscale", "lightningsubdiv", "lightningzigzag", "alphamid",
        "percentstart", "percentmid", "percentend", "sizemid", "sizemid_y", "m_frandombirthrate", "targetsize",
        "numcontrolpts", "controlptradius", "controlptdelay", "tangentspread", "tangentlength", "colormid",
        "colorend", "colorstart", "detonate"};
    // The places from 44 up to 46 are the three colours with three numbers each; the other
    // properties, detonate at 47 included, take one.
    constexpr int kFirstColour = 44;
    constexpr int kDetonate = 47;
    // Points into this reader's m_node, so unlike the property list it must not be static.
    const std::map<std::string, std::string*> words32 = {{"update", &m_node.update},
                                                        {"render", &m_node.render},
                                                        {"blend", &m_node.blend},
                                                        {"texture", &m_node.emitterTexture}};
    if (const auto word = words32.find(keyword); word != words32.end())
        return static_cast<bool>(words >> *word->second) || Fail(keyword + " needs a word");
    if (keyword == "xgrid" || keyword == "ygrid")
        return static_cast<bool>(words >> (keyword == "xgrid" ? m_node.xGrid : m_node.yGrid)) ||
               Fail(keyword + " needs a number");
    if (keyword == "spawntype")
        return static_cast<bool>(words >> m_node.spawnType) || Fail("spawntype needs a number");
    const auto found = std::find(kProperties.begin(), kProperties.end(), keyword);
    if (found == kProperties.end())
        return Fail("\"" + keyword + "\" is not a line of this node");
    // The place in the list decides the controller code, so entries must not be reordered. For
    // example, velocity is at 22 and gets 76 + 88 = 164.
    const int place = static_cast<int>(found - kProperties.begin());
    std::vector<float> value(place >= kFirstColour && place < kDetonate ? 3 : 1);
    for (float& component : value)
        if (!(words >> component))
            return Fail(keyword + " needs " + std::to_string(value.size()) + " numbers");
    m_node.controllers.push_back(EmitterRest(place, std::move(value)));
    return true;
}

bool ModelTextReader::ReadAnimationLine(std::istringstream& lines, const std::string& keyword,
                                        std::istringstream& words)
{
    if (keyword == "endanim")
        return m_keyedNode.empty() ? FinishAnimation() : Fail("endanim inside a node");
    if (keyword == "node") {
        std::string name;
        if (!m_keyedNode.empty() || !(words >> name))
            return Fail("an animation's node needs a name, outside another node");
        // Compared with exact case, as the keys are later looked up by the same name. The node
        // line of an animation has a name but no kind.
        const bool known = std::any_of(m_model.nodes.begin(), m_model.nodes.end(),
                                       [&name](const ModelNodeSpec& node) { return node.name == name; });
        if (!known)
            return Fail("the animation keys \"" + name + "\", which is no node of the model");
        m_keyedNode = name;
        return true;
    }
    if (keyword == "endnode") {
        if (m_keyedNode.empty())
            return Fail("endnode outside a node");
        m_keyedNode.clear();
        return true;
    }
    if (keyword == "transtime")
        return static_cast<bool>(words >> m_animation.transitionTime) || Fail("transtime needs a number");
    if (!m_keyedNode.empty() && (keyword == "positionkey" || keyword == "orientationkey"))
        return ReadKeys(lines, keyword, words);
    return Fail("\"" + keyword + "\" is not a line of an animation");
}

bool ModelTextReader::ReadKeys(std::istringstream& lines, const std::string& keyword, std::istringstream& words)
{
    const bool position = keyword == "positionkey";
    std::vector<std::vector<float>> rows;
    // A position key is a time and three numbers, an orientation key a time, an axis and an angle.
    if (!ReadCountedLines(lines, words, position ? 4 : 5, rows))
        return false;
    if (rows.empty())
        return Fail(keyword + " needs a key");
    ModelController controller;
    controller.target = position ? kControllerPosition : kControllerOrientation;
    controller.columns = position ? 3 : 4;
    for (const std::vector<float>& row : rows) {
        // Equal times pass and smaller ones do not: 0, 1, 1 is accepted, 0, 2, 1 is not.
        if (!controller.times.empty() && !(row[0] >= controller.times.back()))
            return Fail("the keys of " + keyword + " go back in time");
        controller.times.push_back(row[0]);
        if (position) {
            controller.values.insert(controller.values.end(), row.begin() + 1, row.end());
            continue;
        }
        // An axis and an angle, kept as x, y, z, w.
        const float length = std::sqrt(row[1] * row[1] + row[2] * row[2] + row[3] * row[3]);
        // An axis of zero length stands for no rotation and gives 0, 0, 0, 1.
        const float s = length > 0.0f ? std::sin(row[4] / 2.0f) / length : 0.0f;
        const float c = length > 0.0f ? std::cos(row[4] / 2.0f) : 1.0f;
        controller.values.insert(controller.values.end(), {row[1] * s, row[2] * s, row[3] * s, c});
    }
    // Appended, so a node can have position and orientation keys side by side.
    m_keys[m_keyedNode].push_back(std::move(controller));
    return true;
}

// The animation's nodes repeat the model's tree, by name, so that each keyed
// node is found where the model has it.
bool ModelTextReader::FinishAnimation()
{
    m_inAnimation = false;
    for (const ModelNodeSpec& node : m_model.nodes) {
        // Takes over the name, the children and the keys, but no type or geometry, so the
        // animation's nodes are plain records. Copying all nodes in order keeps the child indexes
        // valid.
        ModelNodeSpec copy;
        copy.name = node.name;
        copy.children = node.children;
        if (const auto keys = m_keys.find(node.name); keys != m_keys.end())
            copy.controllers = keys->second;
        m_animation.nodes.push_back(std::move(copy));
    }
    m_animation.rootNodeName = m_model.nodes.front().name;
    m_model.animations.push_back(std::move(m_animation));
    return true;
}

bool ModelTextReader::FinishNode()
{
    m_inNode = false;
    // The parent line has entered this node's future index in its parent's children. If no node
    // holds it, the line was absent, which only the first node may afford.
    if (!m_model.nodes.empty() &&
        std::none_of(m_model.nodes.begin(), m_model.nodes.end(), [this](const ModelNodeSpec& node) {
            return std::find(node.children.begin(), node.children.end(), static_cast<int>(m_model.nodes.size())) !=
                   node.children.end();
        }))
        return Fail("the node \"" + m_node.name + "\" has no parent");
    // One vertex per distinct corner: position, texture vertex and face normal.
    std::map<std::tuple<int, int, float, float, float>, std::int16_t> corners;
    // The face normal is part of the key, so faces that meet at an angle do not share vertices and
    // the shading stays flat. A cube with 8 positions and no texture vertices becomes 6 * 4 = 24
    // vertices, provided the two triangles of a side have the same normal.
    for (const std::vector<float>& face : m_faces) {
        int position[3];
        int texture[3];
        for (int k = 0; k < 3; ++k) {
            position[k] = static_cast<int>(face[static_cast<std::size_t>(k)]);
            texture[k] = static_cast<int>(face[static_cast<std::size_t>(4 + k)]);
            // Must come before the lookups below, which do not check. The texture indexes matter
            // only when the node has texture vertices.
            if (position[k] < 0 || static_cast<std::size_t>(position[k]) >= m_verts.size() ||
                (!m_tverts.empty() && (texture[k] < 0 || static_cast<std::size_t>(texture[k]) >= m_tverts.size())))
                return Fail("a face of \"" + m_node.name + "\" names a vertex it does not have");
        }
        auto at = [this](int index) {
            const std::vector<float>& v = m_verts[static_cast<std::size_t>(index)];
            return ModelPoint{v[0], v[1], v[2]};
        };
        ModelPoint normal = Cross(Sub(at(position[1]), at(position[0])), Sub(at(position[2]), at(position[0])));
        const float length = std::sqrt(Dot(normal, normal));
        if (length > 0.0f)
            normal = {normal[0] / length, normal[1] / length, normal[2] / length};
        std::array<std::int16_t, 3> indices{};
        for (int k = 0; k < 3; ++k) {
            // Without texture vertices all corners use -1, so the unused numbers in the face rows
            // do not split vertices.
            const int tvert = m_tverts.empty() ? -1 : texture[k];
            const auto key = std::make_tuple(position[k], tvert, normal[0], normal[1], normal[2]);
            auto found = corners.find(key);
            if (found == corners.end()) {
                ModelVertex vertex;
                vertex.position = at(position[k]);
                vertex.normal = normal;
                if (tvert >= 0)
                    vertex.uv = {m_tverts[static_cast<std::size_t>(tvert)][0], m_tverts[static_cast<std::size_t>(tvert)][1]};
                // The size before the push_back is the new vertex's index, so the entry has to be
                // made first.
                found = corners.emplace(key, static_cast<std::int16_t>(m_node.vertices.size())).first;
                m_node.vertices.push_back(vertex);
            }
            indices[static_cast<std::size_t>(k)] = found->second;
        }
        m_node.faces.push_back(indices);
        // A walk mesh's faces keep their material: the walk surface.
        if (m_node.type == kModelNodeAabb) {
            const float surface = face[7];
            // Written as a negated range, so that a value which is not a number is refused too. A
            // fraction such as 5.5 fails the comparison with its floor.
            if (!(surface >= 0.0f && surface < 32.0f) || surface != std::floor(surface))
                return Fail("a face of \"" + m_node.name + "\" has no surface material of 0 to 31");
            m_node.faceSurfaces.push_back(static_cast<std::int32_t>(surface));
        }
    }
    // Done last, because the number of vertices is known only after the corners have been merged.
    if (m_node.type == kModelNodeDangly)
        m_node.constraints.assign(m_node.vertices.size(), 0.0f);
    m_model.nodes.push_back(m_node);
    return true;
}

} // namespace

// The model is reset first, so nothing of its former content remains. On failure it holds what was
// read up to the fault, and error says why; on success error is left as it was.
bool ParseModelText(const std::string& text, ModelSpec& model, std::string& error)
{
    model = ModelSpec();
    return ModelTextReader(model).Read(text, error);
}

} // namespace DataTools
