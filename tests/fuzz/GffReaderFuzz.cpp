// Fuzzes the field-file reader and the conversion of a loaded file for
// writing. An input is a "UTC " field file, loaded through the resource
// manager from a directory source. Fields are addressed by label, so the
// walk tries the labels the seeds use on every struct it reaches (through
// nested structs and list elements, to a bounded depth), with every typed
// read; then a write turns the file into an owned copy, every list found is
// appended to and the copy is compacted, so that the block copies run over
// whatever the loader let through.
#include <cstdint>
#include <memory>
#include <vector>

#include "ArchiveFuzzing.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"

namespace {

constexpr std::uint16_t kTypeUtc = 2027;
constexpr const char* kLabels[] = {"A",   "B",   "C",    "Text",  "Name", "Loc",
                                   "Bin", "Pos", "Turn", "Inner", "Items"};
constexpr int kMaxDepth = 6;
constexpr int kMaxStructVisits = 400;
constexpr std::uint32_t kMaxListElements = 64;

class Walk {
public:
    explicit Walk(CResGFF& gff) : m_gff(gff) {}

    void Visit(const CResGFFStruct& gffStruct, int depth)
    {
        if (depth > kMaxDepth || ++m_visits > kMaxStructVisits) {
            return;
        }
        m_gff.GetStructId(gffStruct);
        const std::int32_t count = m_gff.GetFieldCount(gffStruct);
        for (std::int32_t position = 0; position < count && position < 64; ++position) {
            m_gff.GetFieldType(gffStruct, nullptr, static_cast<std::uint32_t>(position));
        }
        for (const char* label : kLabels) {
            ReadEveryType(gffStruct, label);
            CResGFFStruct inner;
            if (m_gff.ReadStruct(inner, gffStruct, label)) {
                Visit(inner, depth + 1);
            }
            CResGFFList list;
            if (m_gff.ReadList(list, gffStruct, label)) {
                m_lists.push_back(list);
                const std::uint32_t size = m_gff.GetListSize(list);
                for (std::uint32_t index = 0; index < size && index < kMaxListElements; ++index) {
                    CResGFFStruct element;
                    if (m_gff.GetListItem(element, list, index)) {
                        Visit(element, depth + 1);
                    }
                }
            }
        }
    }

    const std::vector<CResGFFList>& GetLists() const { return m_lists; }

private:
    void ReadEveryType(const CResGFFStruct& gffStruct, const char* label)
    {
        bool found = false;
        m_gff.ReadUInt8(gffStruct, label, found, 0);
        m_gff.ReadInt8(gffStruct, label, found, 0);
        m_gff.ReadUInt16(gffStruct, label, found, 0);
        m_gff.ReadInt16(gffStruct, label, found, 0);
        m_gff.ReadUInt32(gffStruct, label, found, 0);
        m_gff.ReadInt32(gffStruct, label, found, 0);
        m_gff.ReadUInt64(gffStruct, label, found, 0);
        m_gff.ReadFloat(gffStruct, label, found, 0.0f);
        m_gff.ReadText(gffStruct, label, found, CExoText());
        m_gff.ReadResName(gffStruct, label, found, CResName());
        m_gff.ReadLocText(gffStruct, label, found, CExoLocText());
        std::uint8_t buffer[64];
        m_gff.ReadBinary(gffStruct, buffer, sizeof(buffer), label, found, nullptr);
        m_gff.ReadQuaternion(gffStruct, label, found, Quaternion());
        m_gff.ReadVector(gffStruct, label, found, Vector());
    }

    CResGFF& m_gff;
    int m_visits = 0;
    std::vector<CResGFFList> m_lists;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ArchiveFuzzing::SetUp();
    static CExoResourceManager manager(64 * 1024 * 1024);
    SetExoResourceManager(&manager);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly("input.utc", data, size);
    CExoResourceManager* const manager = GetExoResourceManager();
    manager->AddDirectorySource("FUZZ:");
    {
        CResGFF gff(kTypeUtc, "UTC ", CResName("input"));
        CResGFFStruct root;
        gff.GetRootStruct(root);
        Walk walk(gff);
        walk.Visit(root, 0);

        if (gff.WriteInt32(root, 1, "Added")) {
            for (const CResGFFList& list : walk.GetLists()) {
                CResGFFStruct element;
                if (gff.AppendListItem(element, list, 1)) {
                    gff.WriteText(element, "x", "Text");
                }
            }
            gff.Compact(0, 0);
            Walk(gff).Visit(root, 0);
        }
    }
    manager->DeleteDirectorySource("FUZZ:");
    return 0;
}
