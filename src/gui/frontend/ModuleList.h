// The modules a warp offers: the base names of the module archives (".mod")
// and resource images (".rim") found on disk, each sorted ignoring case,
// merged into one list. A name found as both is listed once; the scripts'
// halves of a resource image ("_s.rim") are no modules of their own. The main
// menu's warp and the in-game module list share it.
#pragma once

#include <string>
#include <vector>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"

namespace ModuleList {

// Inserts the name into the list, keeping it sorted by its lower-case bytes
// (a name equal to one listed goes after it).
void InsertSorted(std::vector<std::string>& names, const std::string& name);

// The merge of two sorted lists of file names (with their four-character
// extensions): rims is walked against mods; the smaller base name, compared
// in lower case, is taken next, and a rim and a mod of exactly the same base
// name give one entry. Names shorter than an extension are passed over.
std::vector<std::string> MergeModuleNames(const std::vector<std::string>& rims, const std::vector<std::string>& mods);

// A name a command line may carry as a module: a resource name of 1 to 16
// characters, none of them a blank, a control code, a path separator or
// ':'.
bool IsPlainModuleName(const std::string& name);

// The warp's list of what "MODULES:" and the live folders ("live1:modules" to
// "live6:modules" of the aliases that are defined) hold.
std::vector<std::string> ListModulesOnDisk();

} // namespace ModuleList
