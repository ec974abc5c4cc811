/*
 * Builds a portrait's picture name in two steps: a table row supplies the prefixed base name,
 * which is kept, and a size letter is added to a copy on request.
 */
#include "client/CQVPortraitName.h"

#include "exobase/CExoText.h"
#include "resources/C2DA.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// Portrait pictures are named with this prefix before the row's name.
constexpr const char* kPortraitPrefix = "po_";
constexpr const char kSizeLetters[] = {'T', 'S', 'M', 'L', 'H'};

} // namespace

bool CQVPortraitName::SetFromPortraitId(std::uint16_t id)
{
    const CQVRules* const rules = GetRules();
    const C2DA* const table = rules != nullptr && rules->GetTableSet() != nullptr
                                  ? rules->GetTableSet()->GetTable(CQVRulesTableSet::Portraits)
                                  : nullptr;
    CExoText base;
    // The tests run left to right, so the table is read only for a valid id and an existing table.
    if (id >= kFirstInvalidId || table == nullptr || !table->GetString(id, "BaseResRef", base) || base.IsEmpty()) {
        return false;
    }
    m_name = CResName(kPortraitPrefix);
    m_name.AppendText(base);
    return true;
}

CResName CQVPortraitName::GetNameForSize(std::int32_t size) const
{
    if (!m_name.IsSet() || size < 1 || size > static_cast<std::int32_t>(sizeof kSizeLetters)) {
        return m_name;
    }
    // Size 3 takes index 2, so "M" is added.
    const char letter[] = {kSizeLetters[size - 1], '\0'};
    CResName sized = m_name;
    sized.AppendText(letter);
    return sized;
}
