#include "render/models/TriangleStripBuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>

namespace {

constexpr int kCacheSize = 16;
constexpr std::size_t kMinStripFaces = 2;
constexpr std::size_t kMaxStripFaces = 1000;
constexpr int kSamplesPerRound = 10;
constexpr std::uint32_t kMaxIndex = 0xFFFF;

struct Face {
    std::array<int, 3> v{};
    int stripId = -1;
    int experimentId = -1;
    int testStripId = -1;
    // No edge at any of its corners is shared by two faces.
    bool alone = false;

    bool Has(int vertex) const { return v[0] == vertex || v[1] == vertex || v[2] == vertex; }
};

struct Edge {
    int v0 = 0;
    int v1 = 0;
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
    bool visited = false;
    std::vector<int> faces;
};

// The last cache-size indices pushed, newest first.
class IndexFifo {
public:
    IndexFifo() { m_entries.fill(-1); }
    bool Contains(int index) const { return std::find(m_entries.begin(), m_entries.end(), index) != m_entries.end(); }
    const std::array<int, kCacheSize>& Entries() const { return m_entries; }
    void Add(int index)
    {
        if (Contains(index))
            return;
        std::copy_backward(m_entries.begin(), m_entries.end() - 1, m_entries.end());
        m_entries[0] = index;
    }

private:
    std::array<int, kCacheSize> m_entries{};
};

class StripBuilder {
public:
    void BuildStripifyInfo(const std::vector<std::uint32_t>& indices);
    void GrowStripExperiments();
    void ChunkAndOrderStrips(std::vector<Strip>& ordered, std::vector<int>& leftOver);
    std::vector<std::uint32_t> EmitStripIndices(const Strip& strip) const;
    const Face& FaceAt(int f) const { return m_faces[static_cast<std::size_t>(f)]; }
    // One line for the whole mesh when its faces were not all sound.
    void ReportProblems() const;

private:
    int FindEdge(int a, int b) const;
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
    void FindLoneFaces();
    void OrderLeftOverFaces(const std::vector<int>& shortFaces, std::vector<int>& leftOver) const;

    std::vector<Face> m_faces;
    std::vector<Edge> m_edges;
    std::vector<int> m_vertexEdges = std::vector<int>(kMaxIndex + 1, -1);
    std::vector<int> m_vertexStamps = std::vector<int>(kMaxIndex + 1, 0);
    int m_stripStamp = 0;
    std::vector<Strip> m_committed;
    // A strip's faces each way from its start face, while it grows.
    std::vector<int> m_forward;
    std::vector<int> m_backward;
    // The strips of the experiment growing and of the best one of a round.
    std::vector<Strip> m_experiment;
    std::vector<Strip> m_bestExperiment;
    // For each face in a strip, a face at or before the first face after it
    // in no strip (0: not known yet); faces never leave their strips, so
    // a start search jumps over runs of used faces.
    std::vector<int> m_unusedAfter;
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

// The triangles seen so far, by their corners in order: an open table of
// keys, which never take the empty key's value as corners fit 16 bits.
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

void StripBuilder::BuildStripifyInfo(const std::vector<std::uint32_t>& indices)
{
    TriangleSet seen(indices.size() / 3);
    m_faces.reserve(indices.size() / 3);
    m_edges.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Face face;
        face.v = {static_cast<int>(indices[i]), static_cast<int>(indices[i + 1]), static_cast<int>(indices[i + 2])};
        // The same triangle in the same order again is dropped.
        const std::uint64_t key = static_cast<std::uint64_t>(face.v[0]) << 32 |
                                  static_cast<std::uint64_t>(face.v[1]) << 16 | static_cast<std::uint64_t>(face.v[2]);
        if (!seen.Insert(key))
            continue;
        const int f = static_cast<int>(m_faces.size());
        m_faces.push_back(face);
        bool crowded = false;
        for (int k = 0; k < 3; ++k) {
            const int a = face.v[static_cast<std::size_t>(k)];
            const int b = face.v[static_cast<std::size_t>((k + 1) % 3)];
            const int e = FindEdge(a, b);
            if (e == -1) {
                Edge edge;
                edge.v0 = a;
                edge.v1 = b;
                edge.face0 = f;
                edge.next0 = m_vertexEdges[static_cast<std::size_t>(a)];
                edge.next1 = m_vertexEdges[static_cast<std::size_t>(b)];
                m_edges.push_back(edge);
                m_vertexEdges[static_cast<std::size_t>(a)] = static_cast<int>(m_edges.size() - 1);
                m_vertexEdges[static_cast<std::size_t>(b)] = static_cast<int>(m_edges.size() - 1);
            } else if (m_edges[static_cast<std::size_t>(e)].face1 == -1) {
                m_edges[static_cast<std::size_t>(e)].face1 = f;
            } else {
                crowded = true;
            }
        }
        m_crowdedFaces += crowded ? 1 : 0;
    }
    FindLoneFaces();
}

void StripBuilder::FindLoneFaces()
{
    std::vector<bool> shared(kMaxIndex + 1, false);
    for (const Edge& edge : m_edges)
        if (edge.face1 != -1) {
            shared[static_cast<std::size_t>(edge.v0)] = true;
            shared[static_cast<std::size_t>(edge.v1)] = true;
        }
    for (Face& face : m_faces)
        face.alone = !shared[static_cast<std::size_t>(face.v[0])] && !shared[static_cast<std::size_t>(face.v[1])] &&
                     !shared[static_cast<std::size_t>(face.v[2])];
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
    const int count = static_cast<int>(m_faces.size());
    m_unusedAfter.resize(m_faces.size(), 0);
    const auto jump = [this](int face) {
        const int known = m_unusedAfter[static_cast<std::size_t>(face)];
        return known > face ? known : face + 1;
    };
    int found = from;
    while (found < count && m_faces[static_cast<std::size_t>(found)].stripId >= 0)
        found = jump(found);
    // Every face passed is in a strip: each now leads straight to the one
    // found.
    for (int face = from; face < found;) {
        const int next = jump(face);
        m_unusedAfter[static_cast<std::size_t>(face)] = found;
        face = next;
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
            // first way stands for all six.
            const int ways = FaceAt(start).alone ? 1 : 6;
            for (int k = 0; k < ways; ++k) {
                DropExperiment(experiment);
                Strip& strip = experiment.emplace_back(NewStrip());
                strip.startFace = start;
                strip.startEdge = FindEdge(v[static_cast<std::size_t>(k / 2)], v[static_cast<std::size_t>((k / 2 + 1) % 3)]);
                strip.toV1 = k % 2 == 0;
                strip.stripId = m_nextStripId++;
                strip.experimentId = m_nextExperimentId++;
                const int experimentId = strip.experimentId;
                if (FaceAt(start).alone) {
                    // Its edges lead to no face, and no edge at its corners
                    // to a next strip's start: the strip is the face.
                    Mark(strip, start);
                    strip.faces.assign(1, start);
                } else {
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
            m_committed.push_back(std::move(strip));
        }
        best.clear();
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

// Each next face is the one with the most corners among the last indices
// drawn, the earliest on a tie, or the earliest left when none has any.
// Only faces on a corner in the cache can have one, so those alone are
// counted, through each corner's list of faces.
void StripBuilder::OrderLeftOverFaces(const std::vector<int>& shortFaces, std::vector<int>& leftOver) const
{
    if (shortFaces.empty())
        return;
    int highest = 0;
    for (const int face : shortFaces)
        for (const int v : FaceAt(face).v)
            highest = std::max(highest, v);
    // Each corner's faces, in one array: those of corner v from begin[v],
    // the first count[v] of them not taken yet.
    std::vector<int> begin(static_cast<std::size_t>(highest) + 2, 0);
    for (const int face : shortFaces)
        for (const int v : FaceAt(face).v)
            ++begin[static_cast<std::size_t>(v) + 1];
    for (std::size_t v = 1; v < begin.size(); ++v)
        begin[v] += begin[v - 1];
    std::vector<int> count(static_cast<std::size_t>(highest) + 1, 0);
    std::vector<int> cornerFaces(static_cast<std::size_t>(begin.back()));
    for (std::size_t i = 0; i < shortFaces.size(); ++i)
        for (const int v : FaceAt(shortFaces[i]).v) {
            const auto at = static_cast<std::size_t>(v);
            cornerFaces[static_cast<std::size_t>(begin[at] + count[at]++)] = static_cast<int>(i);
        }
    std::array<int, kCacheSize> cached;
    cached.fill(-1);
    IndexFifo fifo;
    std::vector<bool> taken(shortFaces.size(), false);
    std::size_t firstLeft = 0;
    for (std::size_t n = 0; n < shortFaces.size(); ++n) {
        while (taken[firstLeft])
            ++firstLeft;
        int best = static_cast<int>(firstLeft);
        int bestHits = 0;
        for (const int v : cached) {
            if (v < 0)
                continue;
            // Taken faces leave the lists as they are met.
            const auto first = cornerFaces.begin() + begin[static_cast<std::size_t>(v)];
            int& live = count[static_cast<std::size_t>(v)];
            live = static_cast<int>(
                std::remove_if(first, first + live, [&taken](int i) { return taken[static_cast<std::size_t>(i)]; }) -
                first);
            for (auto face = first; face != first + live; ++face) {
                const int i = *face;
                int count = 0;
                for (const int corner : FaceAt(shortFaces[static_cast<std::size_t>(i)]).v)
                    count += fifo.Contains(corner) ? 1 : 0;
                if (count > bestHits || (count == bestHits && i < best)) {
                    bestHits = count;
                    best = i;
                }
            }
        }
        taken[static_cast<std::size_t>(best)] = true;
        leftOver.push_back(shortFaces[static_cast<std::size_t>(best)]);
        for (const int v : FaceAt(shortFaces[static_cast<std::size_t>(best)]).v)
            fifo.Add(v);
        cached = fifo.Entries();
    }
}

void StripBuilder::ChunkAndOrderStrips(std::vector<Strip>& ordered, std::vector<int>& leftOver)
{
    // Pieces too short to pay give their faces to the left-over list, in
    // the strips' order.
    std::vector<int> shortFaces;
    std::vector<Strip> strips;
    const auto keep = [&](Strip&& piece) {
        if (piece.faces.size() < kMinStripFaces)
            shortFaces.insert(shortFaces.end(), piece.faces.begin(), piece.faces.end());
        else
            strips.push_back(std::move(piece));
    };
    for (Strip& strip : m_committed) {
        if (strip.faces.size() <= kMaxStripFaces) {
            keep(std::move(strip));
            continue;
        }
        for (std::size_t at = 0; at < strip.faces.size(); at += kMaxStripFaces) {
            Strip piece = strip;
            piece.faces.assign(strip.faces.begin() + static_cast<std::ptrdiff_t>(at),
                               strip.faces.begin() +
                                   static_cast<std::ptrdiff_t>(std::min(strip.faces.size(), at + kMaxStripFaces)));
            keep(std::move(piece));
        }
    }
    m_committed.clear();
    OrderLeftOverFaces(shortFaces, leftOver);
    const auto hits = [this](const IndexFifo& fifo, int face) {
        int count = 0;
        for (const int v : FaceAt(face).v)
            count += fifo.Contains(v) ? 1 : 0;
        return count;
    };
    if (strips.empty())
        return;
    std::size_t first = 0;
    float lowest = 10000.0f;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        float sum = 0.0f;
        for (const int face : strips[i].faces)
            sum += static_cast<float>(CountOpenEdgeNeighbours(face));
        const float average = sum / static_cast<float>(strips[i].faces.size());
        if (average < lowest) {
            lowest = average;
            first = i;
        }
    }
    IndexFifo fifo;
    const auto take = [&](std::size_t i) {
        strips[i].visited = true;
        for (const int face : strips[i].faces)
            for (const int v : FaceAt(face).v)
                fifo.Add(v);
        ordered.push_back(strips[i]);
    };
    take(first);
    for (std::size_t n = 1; n < strips.size(); ++n) {
        std::size_t best = 0;
        float bestHits = -1.0f;
        for (std::size_t i = 0; i < strips.size(); ++i) {
            if (strips[i].visited)
                continue;
            int count = 0;
            for (const int face : strips[i].faces)
                count += hits(fifo, face);
            const float perFace = static_cast<float>(count) / static_cast<float>(strips[i].faces.size());
            if (perFace > bestHits) {
                bestHits = perFace;
                best = i;
            }
        }
        take(best);
    }
}

std::vector<std::uint32_t> StripBuilder::EmitStripIndices(const Strip& strip) const
{
    std::array<int, 3> first = FaceAt(strip.faces[0]).v;
    const auto& second = FaceAt(strip.faces[1]);
    // The vertex the second face lacks comes first.
    for (std::size_t k = 1; k < 3; ++k)
        if (!second.Has(first[k]) && second.Has(first[0])) {
            std::swap(first[0], first[k]);
            break;
        }
    if (strip.faces.size() > 2) {
        // The one vertex shared with the third face comes last.
        const Face& third = FaceAt(strip.faces[2]);
        int shared = 0;
        for (const int v : first)
            shared += third.Has(v) ? 1 : 0;
        if (shared == 1 && third.Has(first[1]))
            std::swap(first[1], first[2]);
    }
    std::vector<std::uint32_t> out;
    const auto& own = FaceAt(strip.faces[0]).v;
    const auto at = static_cast<std::size_t>(std::find(own.begin(), own.end(), first[0]) - own.begin());
    if (own[(at + 1) % 3] != first[1])
        out.push_back(static_cast<std::uint32_t>(first[0]));
    for (const int v : first)
        out.push_back(static_cast<std::uint32_t>(v));
    std::array<int, 3> last = first;
    for (std::size_t j = 1; j < strip.faces.size(); ++j)
        for (const int v : FaceAt(strip.faces[j]).v) {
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

} // namespace

bool TriangleStripBuilder(const std::vector<std::uint32_t>& indices, std::vector<std::vector<std::uint32_t>>& out)
{
    out.clear();
    if (std::any_of(indices.begin(), indices.end(), [](std::uint32_t i) { return i > kMaxIndex; }))
        return false;
    StripBuilder builder;
    builder.BuildStripifyInfo(indices);
    builder.GrowStripExperiments();
    std::vector<Strip> ordered;
    std::vector<int> leftOver;
    builder.ChunkAndOrderStrips(ordered, leftOver);
    builder.ReportProblems();
    for (const Strip& strip : ordered)
        out.push_back(builder.EmitStripIndices(strip));
    std::vector<std::uint32_t>& last = out.emplace_back();
    for (const int face : leftOver)
        for (const int v : builder.FaceAt(face).v)
            last.push_back(static_cast<std::uint32_t>(v));
    return true;
}
