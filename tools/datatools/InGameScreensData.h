// The in-game screens' data for the tests and the demo: the two scripts the
// in-game menu runs, "k_sup_guiopen" as it opens and "k_pend_screenchg" as
// it shows a page, each counting its runs in a global number of its own
// (the global catalogue needs both names as NUMBER rows).
#pragma once

#include <filesystem>
#include <string>

namespace DataTools {

namespace ScreenScripts {
inline constexpr const char* kMenuOpenScript = "k_sup_guiopen";
inline constexpr const char* kScreenChangeScript = "k_pend_screenchg";
inline constexpr const char* kMenuOpensGlobal = "Menu_Opens";
inline constexpr const char* kScreenChangesGlobal = "Screen_Changes";
} // namespace ScreenScripts

// The compiled script that adds 1 to the global number.
std::string CountingScript(const char* global);
// Writes both scripts, "<name>.zqp", into the folder.
bool WriteScreenScripts(const std::filesystem::path& folder, std::string* error);

} // namespace DataTools
