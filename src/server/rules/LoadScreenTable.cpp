#include "server/rules/LoadScreenTable.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "exobase/CExoSystem.h"
#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResName.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

constexpr std::uint16_t kTypeMp3 = 8;
constexpr std::uint16_t kTypeTga = 3;
constexpr std::uint16_t kTypeTpc = 3007;
constexpr const char* kDefaultRow = "DEFAULT";
// Rows 0 and 1 are never a transition's random pick; 1 is the custom-named
// screen, whose name the area message does not carry, so it is never sent.
constexpr std::int32_t kFirstRandomRow = 2;

const C2DA* LoadScreenTable()
{
    const CQVRules* const rules = GetRules();
    const CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    return tables != nullptr ? tables->GetTable(CQVRulesTableSet::Loadscreens) : nullptr;
}

// The cell of the row and column when it names a resource: a cell that
// could lead out of the resource folders is warned of and counts as none.
bool ReadNameCell(const C2DA* table, const CExoText& row, const char* column, CExoText& value)
{
    if (table == nullptr || !table->GetStringByLabels(row, CExoText(column), value)) {
        return false;
    }
    if (!CResName::IsPlainName(value)) {
        const std::string warning = std::string("Loadscreens: the ") + column + " cell of \"" + row.GetChars() +
                                    "\" is no resource name";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        value = CExoText();
        return false;
    }
    return true;
}

// The module's cell of the column; without one the module's own "load_"
// resource of one of the types; else the cell of the row "DEFAULT".
CExoText LookUp(const CExoText& module, const char* column, std::initializer_list<std::uint16_t> types)
{
    const C2DA* const table = LoadScreenTable();
    CExoText value;
    if (ReadNameCell(table, module, column, value)) {
        return value;
    }
    const CResName own(CExoText("load_") + module);
    if (const CExoResourceManager* const manager = GetExoResourceManager()) {
        for (const std::uint16_t type : types) {
            if (manager->HasResource(own, type)) {
                return own.GetText();
            }
        }
    }
    ReadNameCell(table, CExoText(kDefaultRow), column, value);
    return value;
}

} // namespace

CExoText GetLoadScreenImageName(const CExoText& module)
{
    return LookUp(module, "BMPResRef", {kTypeTga, kTypeTpc});
}

CExoText GetLoadScreenMusicName(const CExoText& module)
{
    return module.IsEmpty() ? CExoText() : LookUp(module, "MusicResRef", {kTypeMp3});
}

std::int32_t GetLoadScreenRowCount()
{
    const C2DA* const table = LoadScreenTable();
    return table != nullptr ? table->GetRowCount() : 0;
}

std::int32_t ChooseLoadScreenRow(std::int32_t screen, std::int32_t rowCount)
{
    if (screen >= kFirstRandomRow && screen < rowCount) {
        return screen;
    }
    if (rowCount <= kFirstRandomRow) {
        return 0;
    }
    return Zel::rand() % (rowCount - kFirstRandomRow) + kFirstRandomRow;
}
