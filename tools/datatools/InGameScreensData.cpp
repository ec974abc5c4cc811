/*
 * Assembles small scripts that add one to a named global number and stores two of them as data
 * files. CountingScript builds the source text for one global, and WriteScreenScripts writes a
 * result for each screen event.
 */
#include "datatools/InGameScreensData.h"

#include "datatools/DataFolder.h"
#include "datatools/ScriptAssembler.h"

namespace DataTools {

namespace {

// GetGlobalNumber and SetGlobalNumber among the engine commands.
constexpr int kGetGlobalNumber = 580;
constexpr int kSetGlobalNumber = 581;

} // namespace

std::string CountingScript(const char* global)
{
    const std::string name = std::string("\"") + global + "\"";
    // The sum must lie below the name when the setter is called, so the name is pushed last: with
    // the global at 4, 4 + 1 leaves 5, then the name goes on top.
    return AssembleScript("CONSTANT string " + name + "\n" +
                          "CALL_COMMAND " + std::to_string(kGetGlobalNumber) + " 1\n"
                          "CONSTANT int 1\n"
                          "ADD ii\n"
                          "CONSTANT string " + name + "\n" +
                          "CALL_COMMAND " + std::to_string(kSetGlobalNumber) + " 2\n"
                          "RETURN\n");
}

bool WriteScreenScripts(const std::filesystem::path& folder, std::string* error)
{
    using namespace ScreenScripts;
    // A failed first write skips the second.
    return WriteDataFile(folder / (std::string(kMenuOpenScript) + ".zqp"), CountingScript(kMenuOpensGlobal), error) &&
           WriteDataFile(folder / (std::string(kScreenChangeScript) + ".zqp"), CountingScript(kScreenChangesGlobal),
                         error);
}

} // namespace DataTools
