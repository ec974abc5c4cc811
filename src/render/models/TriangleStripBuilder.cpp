#include "render/models/TriangleStripBuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>

namespace {

constexpr int kCacheSize = 16;
constexpr std::size_t kMinStripFaces = 2;
constexpr std::size_t kMaxStripFaces = 1000;
constexpr int kSamplesPerRound = 10;
constexpr std::uint32_t kMaxIndex = 0xFFFF;
constexpr std::size_t kKeptFaces = std::size_t{1} << 16;

struct Face {
    // Corners fit 16 bits.
    std::array<std::uint16_t, 3> v{};
    int stripId = -1;
    int experimentId = -1;
    int testStripId = -1;

    bool Has(int vertex) const { return v[0] == vertex || v[1] == vertex || v[2] == vertex; }
};

struct Edge {
    // Corners fit 16 bits: a smaller record keeps more of a large mesh's
    // edges in the processor's caches.
    std::uint16_t v0 = 0;
    std::uint16_t v1 = 0;
    int face0 = -1;
    int face1 = -1;
    int next0 = -1;
    int next1 = -1;
};

struct Strip {
    int startFace = -1;
    int startEdge = -1;
    int stripId = -1;
    int experimentId = -1;
    bool toV1 = true;
    std::vector<int> faces;
};

// A committed strip, or a piece of one: its faces from begin on in the
// builder's list of committed faces.
struct StripPiece {
    int begin = 0;
    int count = 0;
};

// The last cache-size indices pushed, newest first.
class IndexFifo {
public:
    IndexFifo() { m_entries.fill(-1); }
    bool Contains(int index) const { return std::find(m_entries.begin(), m_entries.end(), index) != m_entries.end(); }
    const std::array<int, kCacheSize>& Entries() const { return m_entries; }
    // The index pushed out of the cache, -1 when none is.
    int Add(int index)
    {
        if (Contains(index))
            return -1;
        const int oldest = m_entries.back();
        std::copy_backward(m_entries.begin(), m_entries.end() - 1, m_entries.end());
        m_entries[0] = index;
        return oldest;
    }

private:
    std::array<int, kCacheSize> m_entries{};
};

// Triangles by their corners in order: an open table of keys, which never
// take the empty key's value as corners fit 16 bits.
class TriangleSet {
public:
    // At most half full.
    explicit TriangleSet(std::size_t triangles)
        : m_keys(std::bit_ceil(std::max<std::size_t>(16, 2 * triangles)), kEmpty)
    {
    }
    // False when the key was there already.
    bool Insert(std::uint64_t key)
    {
        const std::size_t mask = m_keys.size() - 1;
        for (std::size_t at = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;; at = (at + 1) & mask) {
            if (m_keys[at] == key)
                return false;
            if (m_keys[at] == kEmpty) {
                m_keys[at] = key;
                return true;
            }
        }
    }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    std::vector<std::uint64_t> m_keys;
};

class StripBuilder {
public:
    // Fills out as TriangleStripBuilder does, from indices that fit 16 bits.
    void Build(const std::vector<std::uint32_t>& indices, std::vector<std::vector<std::uint32_t>>& out);
    std::size_t FaceCount() const { return m_faces.size(); }
    // Back to the state of a new builder, keeping the memory of its tables.
    void Clear();

private:
    void BuildStripifyInfo(const std::vector<std::uint32_t>& indices);
    void GrowStripExperiments();
    void ChunkAndOrderStrips();
    std::vector<std::uint32_t> EmitStripIndices(const StripPiece& strip) const;
    const Face& FaceAt(int f) const { return m_faces[static_cast<std::size_t>(f)]; }
    std::span<const int> Faces(const StripPiece& piece) const
    {
        return std::span<const int>(m_committedFaces).subspan(static_cast<std::size_t>(piece.begin),
                                                              static_cast<std::size_t>(piece.count));
    }
    // One line for the whole mesh when its faces were not all sound.
    void ReportProblems() const;
    int FindEdge(int a, int b) const;
    // Whether a face with the same corners in the same order is kept
    // already; the faces on no edge are kept in unrecorded, made for at
    // most the given count when the first such face comes.
    // Sets edges to the face's edges found so far (-1: none yet).
    bool IsRepeat(const Face& face, std::optional<TriangleSet>& unrecorded, std::size_t triangles,
                  std::array<int, 3>& edges) const;
    int OtherFace(int a, int b, int face) const;
    int NextIndex(int v0, int v1, int face);
    bool IsMarked(const Strip& strip, int face) const;
    bool IsInStrip(const Strip& strip, int face) const;
    void Mark(const Strip& strip, int face);
    void GrowStrip(Strip& strip);
    bool FindNextStripStart(const Strip& previous, Strip& next) const;
    bool SharesEdge(const Strip& strip, int face) const;
    int PickStartFace() const;
    int CountOpenEdgeNeighbours(int face) const;
    int NextStartFace(bool& everyFaceUsed);
    int NextUnusedFace(int from);
    Strip NewStrip();
    void DropExperiment(std::vector<Strip>& experiment);
    // From whether each corner has an edge two faces share.
    void FindLoneFaces(const std::vector<bool>& shared);
    void OrderLeftOverFaces();
    void OrderStrips();
    // Lists each of the items, 0 to items - 1, once under each of its
    // corners (up to highest), which forEachCorner(item, visit) visits, and
    // clears the cache, taken and step marks for an ordering of them.
    template <typename ForEachCorner>
    void ListItemsByCorner(int highest, std::size_t items, const ForEachCorner& forEachCorner);
    // The untaken item listed on a corner in the cache with the highest
    // score, the earliest on a tie; firstLeft when the cache lists none.
    // Each item is scored once a step.
    template <typename Score>
    std::size_t BestCachedItem(const IndexFifo& fifo, std::size_t step, std::size_t firstLeft, const Score& score);
    // Pushes the index into the cache, keeping m_inCache in step.
    void AddToCache(IndexFifo& fifo, int index);
    // How many of the face's corners are in the cache.
    int CachedCorners(int face) const;

    std::vector<Face> m_faces;
    std::vector<Edge> m_edges;
    std::vector<int> m_vertexEdges = std::vector<int>(kMaxIndex + 1, -1);
    std::vector<int> m_vertexStamps = std::vector<int>(kMaxIndex + 1, 0);
    int m_stripStamp = 0;
    // The committed strips' faces one strip after another, and where each
    // strip ends: most strips of a mesh with few shared edges are one face.
    std::vector<int> m_committedFaces;
    std::vector<int> m_committedEnds;
    // A strip's faces each way from its start face, while it grows.
    std::vector<int> m_forward;
    std::vector<int> m_backward;
    // The strips of the experiment growing and of the best one of a round.
    std::vector<Strip> m_experiment;
    std::vector<Strip> m_bestExperiment;
    // For each face, itself while it is in no strip, else a face at or
    // before the first face after it in no strip (the face count past the
    // last one); faces never leave their strips, so a start search jumps
    // over runs of used faces, reading only this small table.
    std::vector<int> m_unusedFrom;
    // For each face, whether no edge at any of its corners is shared by
    // two faces.
    std::vector<std::uint8_t> m_alone;
    // A round's sampled start faces, and the face lists of strips an
    // experiment dropped, kept for the next strips grown.
    std::vector<int> m_starts;
    std::vector<std::vector<int>> m_spareFaces;
    // Faces that found both sides of an edge taken, and strip steps that
    // met a face not fitting the strip: duplicate or degenerate triangles.
    int m_crowdedFaces = 0;
    int m_derailedSteps = 0;
    float m_fraction = 0.0f;
    bool m_firstStart = true;
    // The strip pieces drawn and the left-over faces, in drawing order, and
    // the faces of pieces too short to pay.
    std::vector<StripPiece> m_ordered;
    std::vector<int> m_leftOver;
    std::vector<int> m_shortFaces;
    std::vector<StripPiece> m_pieces;
    // The orderings' lists of items (short faces or pieces) by corner:
    // those of corner v from m_cornerBegin[v], the first m_cornerLive[v]
    // of them not taken yet; which corners are in the cache; which items
    // are taken; the last item that listed each corner; the step at which
    // each item was last counted.
    std::vector<int> m_cornerBegin;
    std::vector<int> m_cornerLive;
    std::vector<int> m_cornerItems;
    std::vector<std::uint8_t> m_inCache;
    std::vector<bool> m_taken;
    std::vector<int> m_lastItem;
    std::vector<std::uint32_t> m_countedAt;
    int m_nextStripId = 0;
    int m_nextExperimentId = 0;
};

int StripBuilder::FindEdge(int a, int b) const
{
    for (int e = m_vertexEdges[static_cast<std::size_t>(a)]; e != -1;) {
        const Edge& edge = m_edges[static_cast<std::size_t>(e)];
        if ((edge.v0 == a && edge.v1 == b) || (edge.v0 == b && edge.v1 == a))
            return e;
        e = edge.v0 == a ? edge.next0 : edge.next1;
    }
    return -1;
}

int StripBuilder::OtherFace(int a, int b, int face) const
{
    const int e = FindEdge(a, b);
    if (e == -1)
        return -1;
    const Edge& edge = m_edges[static_cast<std::size_t>(e)];
    return edge.face0 == face ? edge.face1 : edge.face0;
}

bool StripBuilder::IsRepeat(const Face& face, std::optional<TriangleSet>& unrecorded, std::size_t triangles,
                            std::array<int, 3>& edges) const
{
    // A kept face is on at least one of its edges' two face slots, unless
    // all three were full: a repeat is found on its edges, or when those
    // are all full, among the faces on none.
    bool full = true;
    for (std::size_t k = 0; k < 3; ++k) {
        const int e = FindEdge(face.v[k], face.v[(k + 1) % 3]);
        edges[k] = e;
        if (e == -1) {
            full = false;
            continue;
        }
        const Edge& edge = m_edges[static_cast<std::size_t>(e)];
        if (edge.face0 != -1 && FaceAt(edge.face0).v == face.v)
            return true;
        if (edge.face1 == -1)
            full = false;
        else if (FaceAt(edge.face1).v == face.v)
            return true;
    }
    if (!full)
        return false;
    if (!unrecorded)
        unrecorded.emplace(triangles);
    const std::uint64_t key = static_cast<std::uint64_t>(face.v[0]) << 32 |
                              static_cast<std::uint64_t>(face.v[1]) << 16 | static_cast<std::uint64_t>(face.v[2]);
    return !unrecorded->Insert(key);
}

void StripBuilder::BuildStripifyInfo(const std::vector<std::uint32_t>& indices)
{
    std::optional<TriangleSet> unrecorded;
    std::vector<bool> shared(kMaxIndex + 1, false);
    m_faces.reserve(indices.size() / 3);
    m_edges.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Face face;
        face.v = {static_cast<std::uint16_t>(indices[i]), static_cast<std::uint16_t>(indices[i + 1]),
                  static_cast<std::uint16_t>(indices[i + 2])};
        // The same triangle in the same order again is dropped.
        std::array<int, 3> edges;
        if (IsRepeat(face, unrecorded, indices.size() / 3, edges))
            continue;
        const int f = static_cast<int>(m_faces.size());
        m_faces.push_back(face);
        bool crowded = false;
        for (int k = 0; k < 3; ++k) {
            const int a = face.v[static_cast<std::size_t>(k)];
            const int b = face.v[static_cast<std::size_t>((k + 1) % 3)];
            // An edge made for an earlier side of this face may be this one.
            const int known = edges[static_cast<std::size_t>(k)];
            const int e = known != -1 ? known : FindEdge(a, b);
            if (e == -1) {
                Edge edge;
                edge.v0 = static_cast<std::uint16_t>(a);
                edge.v1 = static_cast<std::uint16_t>(b);
                edge.face0 = f;
                edge.next0 = m_vertexEdges[static_cast<std::size_t>(a)];
                edge.next1 = m_vertexEdges[static_cast<std::size_t>(b)];
                m_edges.push_back(edge);
                m_vertexEdges[static_cast<std::size_t>(a)] = static_cast<int>(m_edges.size() - 1);
                m_vertexEdges[static_cast<std::size_t>(b)] = static_cast<int>(m_edges.size() - 1);
            } else if (m_edges[static_cast<std::size_t>(e)].face1 == -1) {
                Edge& edge = m_edges[static_cast<std::size_t>(e)];
                edge.face1 = f;
                shared[static_cast<std::size_t>(edge.v0)] = true;
                shared[static_cast<std::size_t>(edge.v1)] = true;
            } else {
                crowded = true;
            }
        }
        m_crowdedFaces += crowded ? 1 : 0;
    }
    FindLoneFaces(shared);
}

void StripBuilder::FindLoneFaces(const std::vector<bool>& shared)
{
    m_alone.resize(m_faces.size());
    for (std::size_t f = 0; f < m_faces.size(); ++f) {
        const auto& v = m_faces[f].v;
        m_alone[f] = !shared[static_cast<std::size_t>(v[0])] && !shared[static_cast<std::size_t>(v[1])] &&
                     !shared[static_cast<std::size_t>(v[2])];
    }
    m_unusedFrom.resize(m_faces.size() + 1);
    for (std::size_t f = 0; f < m_unusedFrom.size(); ++f)
        m_unusedFrom[f] = static_cast<int>(f);
}

// The face's vertex other than the strip's last two, v0 and v1.
int StripBuilder::NextIndex(int v0, int v1, int face)
{
    const auto& fv = FaceAt(face).v;
    for (int k = 0; k < 3; ++k) {
        if (fv[static_cast<std::size_t>(k)] == v0 || fv[static_cast<std::size_t>(k)] == v1)
            continue;
        const int a = fv[static_cast<std::size_t>((k + 1) % 3)];
        const int b = fv[static_cast<std::size_t>((k + 2) % 3)];
        if ((a != v0 && a != v1) || (b != v0 && b != v1))
            ++m_derailedSteps;
        return fv[static_cast<std::size_t>(k)];
    }
    ++m_derailedSteps;
    return -1;
}

bool StripBuilder::IsMarked(const Strip& strip, int face) const
{
    const Face& f = FaceAt(face);
    return f.stripId >= 0 || (strip.experimentId >= 0 && f.experimentId == strip.experimentId);
}

bool StripBuilder::IsInStrip(const Strip& strip, int face) const
{
    if (face < 0)
        return false;
    const Face& f = FaceAt(face);
    return strip.experimentId >= 0 ? f.testStripId == strip.stripId : f.stripId == strip.stripId;
}

void StripBuilder::Mark(const Strip& strip, int face)
{
    Face& f = m_faces[static_cast<std::size_t>(face)];
    if (strip.experimentId >= 0) {
        f.experimentId = strip.experimentId;
        f.testStripId = strip.stripId;
    } else {
        f.stripId = strip.stripId;
        int& unused = m_unusedFrom[static_cast<std::size_t>(face)];
        if (unused == face)
            unused = face + 1;
    }
}

void StripBuilder::GrowStrip(Strip& strip)
{
    const Edge& edge = m_edges[static_cast<std::size_t>(strip.startEdge)];
    const int v0 = strip.toV1 ? edge.v0 : edge.v1;
    const int v1 = strip.toV1 ? edge.v1 : edge.v0;
    const int v2 = NextIndex(v0, v1, strip.startFace);
    Mark(strip, strip.startFace);
    std::vector<int>& forward = m_forward;
    std::vector<int>& backward = m_backward;
    forward.assign(1, strip.startFace);
    backward.clear();
    // A face is taken only while it brings a vertex the strip lacks: the
    // strip's vertices carry its stamp.
    const int stamp = ++m_stripStamp;
    const auto use = [&](int face) {
        for (const int v : FaceAt(face).v)
            m_vertexStamps[static_cast<std::size_t>(v)] = stamp;
    };
    const auto used = [&](int v) { return m_vertexStamps[static_cast<std::size_t>(v)] == stamp; };
    use(strip.startFace);
    const auto unique = [&](int face) {
        const auto& v = FaceAt(face).v;
        return !(used(v[0]) && used(v[1]) && used(v[2]));
    };
    // From the strip's last two indices on.
    const auto grow = [&](int last0, int last1, std::vector<int>& taken) {
        int previous = strip.startFace;
        for (;;) {
            const int face = OtherFace(last0, last1, previous);
            if (face == -1 || IsMarked(strip, face) || !unique(face))
                break;
            const int next = NextIndex(last0, last1, face);
            // A face whose vertices are all among the last two ends the strip.
            if (next == -1)
                break;
            Mark(strip, face);
            taken.push_back(face);
            use(face);
            last0 = last1;
            last1 = next;
            previous = face;
        }
    };
    if (v2 == -1) {
        strip.faces = forward;
        return;
    }
    grow(v1, v2, forward);
    grow(v1, v0, backward);
    strip.faces.assign(backward.rbegin(), backward.rend());
    strip.faces.insert(strip.faces.end(), forward.begin(), forward.end());
}

bool StripBuilder::SharesEdge(const Strip& strip, int face) const
{
    const auto& v = FaceAt(face).v;
    for (int k = 0; k < 3; ++k) {
        const int e = FindEdge(v[static_cast<std::size_t>(k)], v[static_cast<std::size_t>((k + 1) % 3)]);
        if (e == -1)
            continue;
        const Edge& edge = m_edges[static_cast<std::size_t>(e)];
        if (IsInStrip(strip, edge.face0) || IsInStrip(strip, edge.face1))
            return true;
    }
    return false;
}

bool StripBuilder::FindNextStripStart(const Strip& previous, Strip& next) const
{
    const Edge& start = m_edges[static_cast<std::size_t>(previous.startEdge)];
    const int v = previous.toV1 ? start.v1 : start.v0;
    for (int e = m_vertexEdges[static_cast<std::size_t>(v)]; e != -1;) {
        const Edge& edge = m_edges[static_cast<std::size_t>(e)];
        int untouched = -1;
        if (edge.face0 != -1 && !IsInStrip(previous, edge.face0) && edge.face1 != -1 &&
            !IsMarked(previous, edge.face1))
            untouched = edge.face1;
        else if (edge.face1 != -1 && !IsInStrip(previous, edge.face1) && edge.face0 != -1 &&
                 !IsMarked(previous, edge.face0))
            untouched = edge.face0;
        if (untouched != -1) {
            next.startFace = untouched;
            next.startEdge = e;
            next.toV1 = SharesEdge(previous, untouched) ? edge.v0 == v : edge.v1 == v;
            return true;
        }
        e = edge.v0 == v ? edge.next0 : edge.next1;
    }
    return false;
}

int StripBuilder::PickStartFace() const
{
    for (std::size_t f = 0; f < m_faces.size(); ++f) {
        int open = 0;
        const auto& v = m_faces[f].v;
        for (int k = 0; k < 3; ++k) {
            const int e = FindEdge(v[static_cast<std::size_t>(k)], v[static_cast<std::size_t>((k + 1) % 3)]);
            if (e == -1 || m_edges[static_cast<std::size_t>(e)].face1 == -1)
                ++open;
        }
        if (open >= 2)
            return static_cast<int>(f);
    }
    return -1;
}

int StripBuilder::NextStartFace(bool& everyFaceUsed)
{
    int start = -1;
    if (m_firstStart) {
        m_firstStart = false;
        start = PickStartFace();
    }
    if (start == -1) {
        // The first face in no strip from the sample's place on, round to
        // the first face.
        const int count = static_cast<int>(m_faces.size());
        const int begin = static_cast<int>(static_cast<float>(count - 1) * m_fraction);
        int at = NextUnusedFace(begin);
        if (at == count)
            at = NextUnusedFace(0);
        everyFaceUsed = at == count;
        start = everyFaceUsed ? -1 : at;
    }
    m_fraction += 0.1f;
    if (m_fraction > 1.0f)
        m_fraction = 0.05f;
    return start;
}

int StripBuilder::NextUnusedFace(int from)
{
    int found = from;
    while (m_unusedFrom[static_cast<std::size_t>(found)] != found)
        found = m_unusedFrom[static_cast<std::size_t>(found)];
    // Every face passed is in a strip: each now leads straight to the one
    // found.
    while (from != found) {
        const int next = m_unusedFrom[static_cast<std::size_t>(from)];
        m_unusedFrom[static_cast<std::size_t>(from)] = found;
        from = next;
    }
    return found;
}

Strip StripBuilder::NewStrip()
{
    Strip strip;
    if (!m_spareFaces.empty()) {
        strip.faces = std::move(m_spareFaces.back());
        m_spareFaces.pop_back();
    }
    return strip;
}

void StripBuilder::DropExperiment(std::vector<Strip>& experiment)
{
    for (Strip& strip : experiment) {
        strip.faces.clear();
        m_spareFaces.push_back(std::move(strip.faces));
    }
    experiment.clear();
}

void StripBuilder::GrowStripExperiments()
{
    if (m_faces.empty())
        return;
    m_committedFaces.reserve(m_faces.size());
    m_committedEnds.reserve(m_faces.size());
    bool everyFaceUsed = false;
    while (!everyFaceUsed) {
        std::vector<int>& starts = m_starts;
        starts.clear();
        for (int sample = 0; sample < kSamplesPerRound && !everyFaceUsed; ++sample) {
            const int start = NextStartFace(everyFaceUsed);
            if (start != -1 && std::find(starts.begin(), starts.end(), start) == starts.end())
                starts.push_back(start);
        }
        // Each experiment marks its faces with its own id, so one does not
        // see another's: only the best so far is kept.
        std::vector<Strip>& best = m_bestExperiment;
        std::vector<Strip>& experiment = m_experiment;
        DropExperiment(best);
        float bestScore = 0.0f;
        for (const int start : starts) {
            const auto& v = FaceAt(start).v;
            // A face alone, with no edge at its corners that two faces
            // share, is a strip of its own whichever way it is grown: the
            // first way stands for all six. Its score, one face in one
            // strip, is the lowest an experiment can have, so it can only
            // win a round that has no experiment yet.
            const bool alone = m_alone[static_cast<std::size_t>(start)] != 0;
            if (alone && bestScore > 0.0f)
                continue;
            const int ways = alone ? 1 : 6;
            for (int k = 0; k < ways; ++k) {
                DropExperiment(experiment);
                Strip& strip = experiment.emplace_back(NewStrip());
                strip.startFace = start;
                strip.toV1 = k % 2 == 0;
                strip.stripId = m_nextStripId++;
                strip.experimentId = m_nextExperimentId++;
                const int experimentId = strip.experimentId;
                if (alone) {
                    // Its edges lead to no face, and no edge at its corners
                    // to a next strip's start: the strip is the face.
                    Mark(strip, start);
                    strip.faces.assign(1, start);
                } else {
                    strip.startEdge =
                        FindEdge(v[static_cast<std::size_t>(k / 2)], v[static_cast<std::size_t>((k / 2 + 1) % 3)]);
                    GrowStrip(strip);
                    Strip next = NewStrip();
                    while (FindNextStripStart(experiment.back(), next)) {
                        next.stripId = m_nextStripId++;
                        next.experimentId = experimentId;
                        GrowStrip(next);
                        experiment.push_back(std::move(next));
                        next = NewStrip();
                    }
                    m_spareFaces.push_back(std::move(next.faces));
                }
                std::size_t faces = 0;
                for (const Strip& grown : experiment)
                    faces += grown.faces.size();
                const float strips = static_cast<float>(experiment.size());
                const float average = static_cast<float>(faces) / strips;
                const float score = average + average * strips;
                if (score > bestScore) {
                    bestScore = score;
                    std::swap(best, experiment);
                }
            }
        }
        for (Strip& strip : best) {
            strip.experimentId = -1;
            for (const int face : strip.faces)
                Mark(strip, face);
            m_committedFaces.insert(m_committedFaces.end(), strip.faces.begin(), strip.faces.end());
            m_committedEnds.push_back(static_cast<int>(m_committedFaces.size()));
        }
        DropExperiment(best);
    }
    DropExperiment(m_experiment);
}

int StripBuilder::CountOpenEdgeNeighbours(int face) const
{
    int count = 0;
    const auto& v = FaceAt(face).v;
    for (int k = 0; k < 3; ++k) {
        const int e = FindEdge(v[static_cast<std::size_t>(k)], v[static_cast<std::size_t>((k + 1) % 3)]);
        if (e != -1 && m_edges[static_cast<std::size_t>(e)].face1 != -1)
            ++count;
    }
    return count;
}

template <typename ForEachCorner>
void StripBuilder::ListItemsByCorner(int highest, std::size_t items, const ForEachCorner& forEachCorner)
{
    const auto corners = static_cast<std::size_t>(highest) + 1;
    m_cornerBegin.assign(corners + 1, 0);
    m_lastItem.assign(corners, -1);
    // Each item once in the list of each of its corners.
    const auto forEachNewCorner = [&](std::size_t i, const auto& visit) {
        forEachCorner(i, [&](int v) {
            int& last = m_lastItem[static_cast<std::size_t>(v)];
            if (last != static_cast<int>(i)) {
                last = static_cast<int>(i);
                visit(static_cast<std::size_t>(v));
            }
        });
    };
    for (std::size_t i = 0; i < items; ++i)
        forEachNewCorner(i, [&](std::size_t v) { ++m_cornerBegin[v + 1]; });
    for (std::size_t v = 1; v < m_cornerBegin.size(); ++v)
        m_cornerBegin[v] += m_cornerBegin[v - 1];
    m_cornerLive.assign(corners, 0);
    m_cornerItems.resize(static_cast<std::size_t>(m_cornerBegin.back()));
    std::fill(m_lastItem.begin(), m_lastItem.end(), -1);
    for (std::size_t i = 0; i < items; ++i)
        forEachNewCorner(i, [&](std::size_t v) {
            m_cornerItems[static_cast<std::size_t>(m_cornerBegin[v] + m_cornerLive[v]++)] = static_cast<int>(i);
        });
    m_inCache.assign(corners, 0);
    m_taken.assign(items, false);
    m_countedAt.assign(items, 0);
}

template <typename Score>
std::size_t StripBuilder::BestCachedItem(const IndexFifo& fifo, std::size_t step, std::size_t firstLeft,
                                         const Score& score)
{
    std::size_t best = firstLeft;
    decltype(score(std::size_t{0})) bestHits{};
    for (const int v : fifo.Entries()) {
        if (v < 0)
            continue;
        // Taken items leave the lists as they are met.
        const auto listed = m_cornerItems.begin() + m_cornerBegin[static_cast<std::size_t>(v)];
        int& live = m_cornerLive[static_cast<std::size_t>(v)];
        live = static_cast<int>(
            std::remove_if(listed, listed + live, [this](int i) { return m_taken[static_cast<std::size_t>(i)]; }) -
            listed);
        for (auto item = listed; item != listed + live; ++item) {
            const auto i = static_cast<std::size_t>(*item);
            if (m_countedAt[i] == static_cast<std::uint32_t>(step))
                continue;
            m_countedAt[i] = static_cast<std::uint32_t>(step);
            const auto hits = score(i);
            if (hits > bestHits || (hits == bestHits && i < best)) {
                bestHits = hits;
                best = i;
            }
        }
    }
    return best;
}

void StripBuilder::AddToCache(IndexFifo& fifo, int index)
{
    if (m_inCache[static_cast<std::size_t>(index)] != 0)
        return;
    const int pushedOut = fifo.Add(index);
    if (pushedOut >= 0)
        m_inCache[static_cast<std::size_t>(pushedOut)] = 0;
    m_inCache[static_cast<std::size_t>(index)] = 1;
}

int StripBuilder::CachedCorners(int face) const
{
    int hits = 0;
    for (const int corner : FaceAt(face).v)
        hits += m_inCache[static_cast<std::size_t>(corner)];
    return hits;
}

// Each next face is the one with the most corners among the last indices
// drawn, the earliest on a tie, or the earliest left when none has any.
// Only faces on a corner in the cache can have one, so those alone are
// counted, through each corner's list of faces.
void StripBuilder::OrderLeftOverFaces()
{
    const std::vector<int>& faces = m_shortFaces;
    if (faces.empty())
        return;
    int highest = 0;
    for (const int face : faces)
        for (const int v : FaceAt(face).v)
            highest = std::max(highest, v);
    ListItemsByCorner(highest, faces.size(), [this, &faces](std::size_t i, const auto& visit) {
        for (const int v : FaceAt(faces[i]).v)
            visit(v);
    });
    IndexFifo fifo;
    std::size_t firstLeft = 0;
    for (std::size_t n = 0; n < faces.size(); ++n) {
        while (m_taken[firstLeft])
            ++firstLeft;
        const std::size_t best =
            BestCachedItem(fifo, n + 1, firstLeft, [this, &faces](std::size_t i) { return CachedCorners(faces[i]); });
        m_taken[best] = true;
        m_leftOver.push_back(faces[best]);
        for (const int v : FaceAt(faces[best]).v)
            AddToCache(fifo, v);
    }
}

// The first strip is the one whose faces have the fewest shared edges on
// average; each next one has the most corners among the last indices
// drawn per face, the earliest on a tie, or is the earliest left when none
// has any.
void StripBuilder::OrderStrips()
{
    const std::vector<StripPiece>& strips = m_pieces;
    if (strips.empty())
        return;
    std::size_t first = 0;
    float lowest = 10000.0f;
    int highest = 0;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        float sum = 0.0f;
        for (const int face : Faces(strips[i])) {
            sum += static_cast<float>(CountOpenEdgeNeighbours(face));
            for (const int v : FaceAt(face).v)
                highest = std::max(highest, v);
        }
        const float average = sum / static_cast<float>(strips[i].count);
        if (average < lowest) {
            lowest = average;
            first = i;
        }
    }
    ListItemsByCorner(highest, strips.size(), [this, &strips](std::size_t i, const auto& visit) {
        for (const int face : Faces(strips[i]))
            for (const int v : FaceAt(face).v)
                visit(v);
    });
    IndexFifo fifo;
    const auto take = [&](std::size_t i) {
        m_taken[i] = true;
        for (const int face : Faces(strips[i]))
            for (const int v : FaceAt(face).v)
                AddToCache(fifo, v);
        m_ordered.push_back(strips[i]);
    };
    take(first);
    std::size_t firstLeft = 0;
    for (std::size_t n = 1; n < strips.size(); ++n) {
        while (m_taken[firstLeft])
            ++firstLeft;
        take(BestCachedItem(fifo, n, firstLeft, [this, &strips](std::size_t i) {
            int hits = 0;
            for (const int face : Faces(strips[i]))
                hits += CachedCorners(face);
            return static_cast<float>(hits) / static_cast<float>(strips[i].count);
        }));
    }
}

// Pieces too short to pay give their faces to the left-over list, in the
// strips' order.
void StripBuilder::ChunkAndOrderStrips()
{
    m_shortFaces.reserve(m_committedFaces.size());
    int stripBegin = 0;
    for (const int end : m_committedEnds) {
        for (int at = stripBegin; at < end; at += static_cast<int>(kMaxStripFaces)) {
            const StripPiece piece{at, std::min(end - at, static_cast<int>(kMaxStripFaces))};
            if (static_cast<std::size_t>(piece.count) < kMinStripFaces) {
                const std::span<const int> faces = Faces(piece);
                m_shortFaces.insert(m_shortFaces.end(), faces.begin(), faces.end());
            } else {
                m_pieces.push_back(piece);
            }
        }
        stripBegin = end;
    }
    m_leftOver.reserve(m_shortFaces.size());
    OrderLeftOverFaces();
    OrderStrips();
}

std::vector<std::uint32_t> StripBuilder::EmitStripIndices(const StripPiece& piece) const
{
    const std::span<const int> faces = Faces(piece);
    const auto& firstFace = FaceAt(faces[0]).v;
    std::array<int, 3> first = {firstFace[0], firstFace[1], firstFace[2]};
    const auto& second = FaceAt(faces[1]);
    // The vertex the second face lacks comes first.
    for (std::size_t k = 1; k < 3; ++k)
        if (!second.Has(first[k]) && second.Has(first[0])) {
            std::swap(first[0], first[k]);
            break;
        }
    if (faces.size() > 2) {
        // The one vertex shared with the third face comes last.
        const Face& third = FaceAt(faces[2]);
        int shared = 0;
        for (const int v : first)
            shared += third.Has(v) ? 1 : 0;
        if (shared == 1 && third.Has(first[1]))
            std::swap(first[1], first[2]);
    }
    std::vector<std::uint32_t> out;
    const auto& own = FaceAt(faces[0]).v;
    const auto at = static_cast<std::size_t>(std::find(own.begin(), own.end(), first[0]) - own.begin());
    if (own[(at + 1) % 3] != first[1])
        out.push_back(static_cast<std::uint32_t>(first[0]));
    for (const int v : first)
        out.push_back(static_cast<std::uint32_t>(v));
    std::array<int, 3> last = first;
    for (std::size_t j = 1; j < faces.size(); ++j)
        for (const int v : FaceAt(faces[j]).v) {
            if (std::find(last.begin(), last.end(), v) != last.end())
                continue;
            out.push_back(static_cast<std::uint32_t>(v));
            last = {last[1], last[2], v};
            break;
        }
    return out;
}

void StripBuilder::ReportProblems() const
{
    if (m_crowdedFaces == 0 && m_derailedSteps == 0)
        return;
    std::printf("TriangleStripBuilder: duplicate triangles: %d (a third face on an edge), strip steps derailed: %d; "
                "such faces may be drawn twice or left out\n",
                m_crowdedFaces, m_derailedSteps);
}


void StripBuilder::Build(const std::vector<std::uint32_t>& indices, std::vector<std::vector<std::uint32_t>>& out)
{
    BuildStripifyInfo(indices);
    GrowStripExperiments();
    ChunkAndOrderStrips();
    ReportProblems();
    for (const StripPiece& strip : m_ordered)
        out.push_back(EmitStripIndices(strip));
    std::vector<std::uint32_t>& last = out.emplace_back();
    last.reserve(3 * m_leftOver.size());
    for (const int face : m_leftOver)
        for (const int v : FaceAt(face).v)
            last.push_back(static_cast<std::uint32_t>(v));
}

void StripBuilder::Clear()
{
    // The corners' edge lists are emptied where the faces had corners, or
    // all at once when that is less work.
    if (m_faces.size() * 3 < m_vertexEdges.size()) {
        for (const Face& face : m_faces)
            for (const int v : face.v)
                m_vertexEdges[static_cast<std::size_t>(v)] = -1;
    } else {
        std::fill(m_vertexEdges.begin(), m_vertexEdges.end(), -1);
    }
    // Stamps only grow; far from their end they need no reset.
    if (m_stripStamp > (1 << 30)) {
        std::fill(m_vertexStamps.begin(), m_vertexStamps.end(), 0);
        m_stripStamp = 0;
    }
    m_faces.clear();
    m_edges.clear();
    m_committedFaces.clear();
    m_committedEnds.clear();
    DropExperiment(m_experiment);
    DropExperiment(m_bestExperiment);
    m_unusedFrom.clear();
    m_alone.clear();
    m_starts.clear();
    m_crowdedFaces = 0;
    m_derailedSteps = 0;
    m_fraction = 0.0f;
    m_firstStart = true;
    m_nextStripId = 0;
    m_nextExperimentId = 0;
    m_ordered.clear();
    m_leftOver.clear();
    m_shortFaces.clear();
    m_pieces.clear();
}

} // namespace

bool TriangleStripBuilder(const std::vector<std::uint32_t>& indices, std::vector<std::vector<std::uint32_t>>& out)
{
    out.clear();
    if (std::any_of(indices.begin(), indices.end(), [](std::uint32_t i) { return i > kMaxIndex; }))
        return false;
    // Each thread keeps a builder's tables from one mesh to the next, so
    // that a model's meshes stripped one after another reuse that memory
    // instead of each taking and touching fresh pages; a mesh of more faces
    // than kKeptFaces gives its tables back.
    thread_local std::unique_ptr<StripBuilder> kept;
    std::unique_ptr<StripBuilder> builder = kept ? std::move(kept) : std::make_unique<StripBuilder>();
    builder->Build(indices, out);
    if (builder->FaceCount() <= kKeptFaces) {
        builder->Clear();
        kept = std::move(builder);
    }
    return true;
}
