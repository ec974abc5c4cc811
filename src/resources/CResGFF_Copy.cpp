// Copying a struct of one GFF file into another, field by field.
#include <cstdint>
#include <vector>

#include "resources/CResGFF.h"

namespace {

// Copies the fields of a struct in one field file into a struct of another by walking the source
// fields in position order and rewriting each under its own label. CopyStruct hands each label to
// CopyField, which picks a matching read and write by stored type; child structs and list items
// lead back into CopyStruct, so nesting is followed by recursion. Both files and the remaining
// budget are shared by all levels. The first failure ends the whole copy with false, and whatever
// was written by then stays in the target.
struct Copier {
    const CResGFF& source;
    CResGFF& target;
    // Fields still allowed: no more than the source file can hold, so that
    // a struct the source reaches from several places (or from itself)
    // cannot make the copy grow past the file's own size.
    std::uint64_t budget;

    bool CopyStruct(const CResGFFStruct& from, const CResGFFStruct& to)
    {
        // A negative count is a failure, while 0 fields is a successful empty copy.
        const std::int32_t count = source.GetFieldCount(from);
        if (count < 0) {
            return false;
        }
        for (std::uint32_t position = 0; position < static_cast<std::uint32_t>(count); ++position) {
            if (budget == 0) {
                return false;
            }
            // Charged before the field is copied, so nested levels see the lower value. With a
            // budget of 2, a struct whose only field leads back to itself is entered with 2, 1 and
            // then 0, where the copy fails.
            --budget;
            const CExoText label = source.GetFieldLabel(from, position);
            if (label.IsEmpty() || !CopyField(from, to, label.GetChars())) {
                return false;
            }
        }
        return true;
    }

    template <typename Read, typename Write>
    bool CopyValue(Read read, Write write)
    {
        bool found = false;
        // The read has to run before found is tested, since it is what sets it.
        const auto value = read(found);
        return found && write(value);
    }

    bool CopyField(const CResGFFStruct& from, const CResGFFStruct& to, const char* label)
    {
        // Calls through member pointers take no default arguments, so the read's fallback is
        // spelled out as {}. That fallback never reaches the target, because CopyValue writes only
        // when found is set.
        const auto copy = [&](auto read, auto write) {
            return CopyValue([&](bool& found) { return (source.*read)(from, label, found, {}); },
                             [&](const auto& value) { return (target.*write)(to, value, label); });
        };
        switch (source.GetFieldType(from, label, 0)) {
        case CResGFF::kTypeUInt8:
            return copy(&CResGFF::ReadUInt8, &CResGFF::WriteUInt8);
        case CResGFF::kTypeInt8:
            return copy(&CResGFF::ReadInt8, &CResGFF::WriteInt8);
        case CResGFF::kTypeUInt16:
            return copy(&CResGFF::ReadUInt16, &CResGFF::WriteUInt16);
        case CResGFF::kTypeInt16:
            return copy(&CResGFF::ReadInt16, &CResGFF::WriteInt16);
        case CResGFF::kTypeUInt32:
            return copy(&CResGFF::ReadUInt32, &CResGFF::WriteUInt32);
        case CResGFF::kTypeInt32:
            return copy(&CResGFF::ReadInt32, &CResGFF::WriteInt32);
        case CResGFF::kTypeUInt64:
            return copy(&CResGFF::ReadUInt64, &CResGFF::WriteUInt64);
        case CResGFF::kTypeFloat:
            return copy(&CResGFF::ReadFloat, &CResGFF::WriteFloat);
        case CResGFF::kTypeText:
            return copy(&CResGFF::ReadText, &CResGFF::WriteText);
        case CResGFF::kTypeResName:
            return copy(&CResGFF::ReadResName, &CResGFF::WriteResName);
        case CResGFF::kTypeLocText:
            return copy(&CResGFF::ReadLocText, &CResGFF::WriteLocText);
        case CResGFF::kTypeQuaternion:
            return copy(&CResGFF::ReadQuaternion, &CResGFF::WriteQuaternion);
        case CResGFF::kTypeVector:
            return copy(&CResGFF::ReadVector, &CResGFF::WriteVector);
        case CResGFF::kTypeBinary:
            return CopyBinary(from, to, label);
        case CResGFF::kTypeStruct:
            return CopyChild(from, to, label);
        case CResGFF::kTypeList:
            return CopyList(from, to, label);
        // A type without a case fails the copy instead of silently dropping the field.
        default:
            return false;
        }
    }

    bool CopyBinary(const CResGFFStruct& from, const CResGFFStruct& to, const char* label)
    {
        bool found = false;
        // The length sizes the buffer first; if the field is not found, neither the read nor the
        // write below runs.
        std::vector<std::uint8_t> bytes(source.ReadBinaryLength(from, label, found));
        return found && source.ReadBinary(from, bytes.data(), static_cast<std::uint32_t>(bytes.size()), label, found,
                                          nullptr) != nullptr &&
               target.WriteBinary(to, bytes.data(), static_cast<std::uint32_t>(bytes.size()), label);
    }

    bool CopyChild(const CResGFFStruct& from, const CResGFFStruct& to, const char* label)
    {
        CResGFFStruct child;
        CResGFFStruct copied;
        // The order matters: ReadStruct fills child before its id is taken, and WriteStruct fills
        // copied before the recursion writes into it.
        return source.ReadStruct(child, from, label) &&
               target.WriteStruct(copied, to, label, source.GetStructId(child)) && CopyStruct(child, copied);
    }

    bool CopyList(const CResGFFStruct& from, const CResGFFStruct& to, const char* label)
    {
        CResGFFList list;
        CResGFFList copied;
        // The target list is made before the items are counted, so an empty list is still copied
        // as a list.
        if (!source.ReadList(list, from, label) || !target.WriteList(copied, to, label)) {
            return false;
        }
        const std::uint32_t count = source.GetListSize(list);
        for (std::uint32_t index = 0; index < count; ++index) {
            CResGFFStruct item;
            CResGFFStruct copiedItem;
            if (budget == 0 || !source.GetListItem(item, list, index) ||
                !target.AppendListItem(copiedItem, copied, source.GetStructId(item)) || !CopyStruct(item, copiedItem)) {
                return false;
            }
            --budget;
        }
        return true;
    }
};

// A field takes at least its 12-byte entry in the file.
constexpr std::uint64_t kLeastFieldBytes = 12;

} // namespace

bool CResGFF::CopyFields(const CResGFF& source, const CResGFFStruct& from, const CResGFFStruct& to)
{
    // Source and target must be different objects; otherwise the walk would read from the file it
    // is writing to.
    if (&source == this) {
        return false;
    }
    // The division rounds down: a source of 1,210 bytes starts with a budget of 100.
    Copier copier{source, *this, source.GetTotalSize() / kLeastFieldBytes};
    return copier.CopyStruct(from, to);
}
