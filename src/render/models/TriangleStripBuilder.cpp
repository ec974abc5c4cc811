#include "render/models/TriangleStripBuilder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_set>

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
    bool toV1 = true;
    int stripId = -1;
    int experimentId = -1;
    std::vector<int> faces;
    bool visited = false;
};

// The last cache-size indices pushed, newest first.
class IndexFifo {
public:
    IndexFifo() { m_entries.fill(-1); }
    bool Contains(int index) const { return std::find(m_entries.begin(), m_entries.end(), index) != m_entries.end(); }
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

private:
    int FindEdge(int a, int b) const;
    int OtherFace(int a, int b, int face) const;
    int NextIndex(const std::vector<int>& indices, int face) const;
    bool IsMarked(const Strip& strip, int face) const;
    bool IsInStrip(const Strip& strip, int face) const;
    void Mark(const Strip& strip, int face);
    void GrowStrip(Strip& strip);
    bool FindNextStripStart(const Strip& previous, Strip& next) const;
    bool SharesEdge(const Strip& strip, int face) const;
    int PickStartFace() const;
    int CountOpenEdgeNeighbours(int face) const;
    int NextStartFace(bool& everyFaceUsed);

    std::vector<Face> m_faces;
    std::vector<Edge> m_edges;
    std::vector<int> m_vertexEdges = std::vector<int>(kMaxIndex + 1, -1);
    std::vector<Strip> m_committed;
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

void StripBuilder::BuildStripifyInfo(const std::vector<std::uint32_t>& indices)
{
    std::unordered_set<std::uint64_t> seen;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Face face;
        face.v = {static_cast<int>(indices[i]), static_cast<int>(indices[i + 1]), static_cast<int>(indices[i + 2])};
        // The same triangle in the same order again is dropped.
        const std::uint64_t key = static_cast<std::uint64_t>(face.v[0]) << 32 |
                                  static_cast<std::uint64_t>(face.v[1]) << 16 | static_cast<std::uint64_t>(face.v[2]);
        if (!seen.insert(key).second)
            continue;
        const int f = static_cast<int>(m_faces.size());
        m_faces.push_back(face);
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
                std::puts("BuildStripifyInfo: > 2 triangles on an edge... uncertain consequences");
            }
        }
    }
}

int StripBuilder::NextIndex(const std::vector<int>& indices, int face) const
{
    const int v0 = indices[indices.size() - 2];
    const int v1 = indices[indices.size() - 1];
    const auto& fv = FaceAt(face).v;
    for (int k = 0; k < 3; ++k) {
        if (fv[static_cast<std::size_t>(k)] == v0 || fv[static_cast<std::size_t>(k)] == v1)
            continue;
        const int a = fv[static_cast<std::size_t>((k + 1) % 3)];
        const int b = fv[static_cast<std::size_t>((k + 2) % 3)];
        if ((a != v0 && a != v1) || (b != v0 && b != v1)) {
            std::puts("GetNextIndex: Triangle doesn't have all of its vertices");
            std::puts("GetNextIndex: Duplicate triangle probably got us derailed");
        }
        return fv[static_cast<std::size_t>(k)];
    }
    std::puts("GetNextIndex: Duplicate triangle sent");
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
    std::vector<int> indices{v0, v1};
    const int v2 = NextIndex(indices, strip.startFace);
    Mark(strip, strip.startFace);
    std::vector<int> forward{strip.startFace};
    std::vector<int> backward;
    // A face is taken only while it brings a vertex the strip lacks.
    std::unordered_set<int> used(FaceAt(strip.startFace).v.begin(), FaceAt(strip.startFace).v.end());
    const auto unique = [&](int face) {
        const auto& v = FaceAt(face).v;
        return !(used.count(v[0]) != 0 && used.count(v[1]) != 0 && used.count(v[2]) != 0);
    };
    const auto grow = [&](std::vector<int> run, std::vector<int>& taken) {
        int previous = strip.startFace;
        for (;;) {
            const int face = OtherFace(run[run.size() - 2], run[run.size() - 1], previous);
            if (face == -1 || IsMarked(strip, face) || !unique(face))
                break;
            const int next = NextIndex(run, face);
            // A face whose vertices are all among the last two ends the strip.
            if (next == -1)
                break;
            Mark(strip, face);
            taken.push_back(face);
            used.insert(FaceAt(face).v.begin(), FaceAt(face).v.end());
            run.push_back(next);
            previous = face;
        }
    };
    if (v2 == -1) {
        strip.faces = forward;
        return;
    }
    grow({v0, v1, v2}, forward);
    grow({v2, v1, v0}, backward);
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
        const int count = static_cast<int>(m_faces.size());
        const int begin = static_cast<int>(static_cast<float>(count - 1) * m_fraction);
        int at = begin;
        while (m_faces[static_cast<std::size_t>(at)].stripId >= 0) {
            at = (at + 1) % count;
            if (at == begin) {
                everyFaceUsed = true;
                break;
            }
        }
        start = everyFaceUsed ? -1 : at;
    }
    m_fraction += 0.1f;
    if (m_fraction > 1.0f)
        m_fraction = 0.05f;
    return start;
}

void StripBuilder::GrowStripExperiments()
{
    if (m_faces.empty())
        return;
    bool everyFaceUsed = false;
    while (!everyFaceUsed) {
        std::vector<int> starts;
        for (int sample = 0; sample < kSamplesPerRound && !everyFaceUsed; ++sample) {
            const int start = NextStartFace(everyFaceUsed);
            if (start != -1 && std::find(starts.begin(), starts.end(), start) == starts.end())
                starts.push_back(start);
        }
        std::vector<std::vector<Strip>> experiments;
        for (const int start : starts) {
            const auto& v = FaceAt(start).v;
            for (int k = 0; k < 6; ++k) {
                Strip strip;
                strip.startFace = start;
                strip.startEdge = FindEdge(v[static_cast<std::size_t>(k / 2)], v[static_cast<std::size_t>((k / 2 + 1) % 3)]);
                strip.toV1 = k % 2 == 0;
                strip.stripId = m_nextStripId++;
                strip.experimentId = m_nextExperimentId++;
                std::vector<Strip>& experiment = experiments.emplace_back();
                GrowStrip(strip);
                experiment.push_back(strip);
                Strip next;
                while (FindNextStripStart(experiment.back(), next)) {
                    next.stripId = m_nextStripId++;
                    next.experimentId = strip.experimentId;
                    GrowStrip(next);
                    experiment.push_back(next);
                    next = Strip{};
                }
            }
        }
        int best = -1;
        float bestScore = 0.0f;
        for (std::size_t i = 0; i < experiments.size(); ++i) {
            std::size_t faces = 0;
            for (const Strip& s : experiments[i])
                faces += s.faces.size();
            const float strips = static_cast<float>(experiments[i].size());
            const float average = static_cast<float>(faces) / strips;
            const float score = average + average * strips;
            if (score > bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        if (best == -1)
            continue;
        for (Strip& strip : experiments[static_cast<std::size_t>(best)]) {
            strip.experimentId = -1;
            for (const int face : strip.faces)
                Mark(strip, face);
            m_committed.push_back(std::move(strip));
        }
    }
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

void StripBuilder::ChunkAndOrderStrips(std::vector<Strip>& ordered, std::vector<int>& leftOver)
{
    std::vector<Strip> pieces;
    for (const Strip& strip : m_committed)
        for (std::size_t at = 0; at < strip.faces.size(); at += kMaxStripFaces) {
            Strip piece = strip;
            piece.faces.assign(strip.faces.begin() + static_cast<std::ptrdiff_t>(at),
                               strip.faces.begin() +
                                   static_cast<std::ptrdiff_t>(std::min(strip.faces.size(), at + kMaxStripFaces)));
            pieces.push_back(std::move(piece));
        }
    std::vector<int> shortFaces;
    std::vector<Strip> strips;
    for (Strip& piece : pieces) {
        if (piece.faces.size() < kMinStripFaces)
            shortFaces.insert(shortFaces.end(), piece.faces.begin(), piece.faces.end());
        else
            strips.push_back(std::move(piece));
    }
    const auto hits = [this](const IndexFifo& fifo, int face) {
        int count = 0;
        for (const int v : FaceAt(face).v)
            count += fifo.Contains(v) ? 1 : 0;
        return count;
    };
    IndexFifo faceFifo;
    std::vector<bool> taken(shortFaces.size(), false);
    for (std::size_t n = 0; n < shortFaces.size(); ++n) {
        int best = -1;
        int bestHits = -1;
        for (std::size_t i = 0; i < shortFaces.size(); ++i)
            if (!taken[i] && hits(faceFifo, shortFaces[i]) > bestHits) {
                bestHits = hits(faceFifo, shortFaces[i]);
                best = static_cast<int>(i);
            }
        taken[static_cast<std::size_t>(best)] = true;
        leftOver.push_back(shortFaces[static_cast<std::size_t>(best)]);
        for (const int v : FaceAt(shortFaces[static_cast<std::size_t>(best)]).v)
            faceFifo.Add(v);
    }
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
    for (const Strip& strip : ordered)
        out.push_back(builder.EmitStripIndices(strip));
    std::vector<std::uint32_t>& last = out.emplace_back();
    for (const int face : leftOver)
        for (const int v : builder.FaceAt(face).v)
            last.push_back(static_cast<std::uint32_t>(v));
    return true;
}
