// The application's identity: its display name, the name of its folder in
// the documents folder, the game language index and the bundle identifier.
// Filled once, on first use, under a one-time guard.
#pragma once

#include <string>

namespace Zel {

const std::string& GetAppDisplayName();
// The "AppNameForFiles" value with every ':' removed; names the application's
// folder inside the documents folder.
const std::string& GetAppNameForFiles();
// From the localised "LANGUAGE" string: Chinese 1, French 3, German 4,
// Italian 5, Japanese 6, Korean 7, Russian 8, Spanish 9, anything else 0.
int GetAppLanguageIndex();
// The language index of a language name, compared without regard to case.
int LanguageIndexForName(const std::string& name);
// Forces the identity to be filled now (the runner's start-up step).
void FillAppIdentity();

} // namespace Zel
