#include "resources/CTlkTable.h"

namespace {

CTlkTable* g_tlkTable = nullptr;

} // namespace

CTlkTable* GetTlkTable()
{
    return g_tlkTable;
}

void SetTlkTable(CTlkTable* table)
{
    g_tlkTable = table;
}

bool CTlkTable::Fetch(std::uint32_t stringRef, CTlkEntry& entry)
{
    entry.text = "";
    entry.soundName = CResName();
    entry.soundLength = 0.0f;
    if (stringRef == kTlkNoStringRef || m_selectedVariant > kVariantFeminine) {
        return true;
    }
    m_selectedVariant = kVariantMain;
    return false;
}

bool CTlkTable::FetchVariant(std::uint32_t stringRef, CTlkEntry& entry, std::uint8_t variant)
{
    m_selectedVariant = variant;
    return Fetch(stringRef, entry);
}

CExoText CTlkTable::GetText(std::uint32_t stringRef)
{
    CTlkEntry entry;
    FetchVariant(stringRef, entry, kVariantMain);
    return entry.text;
}
