// The look-ups of the rules' load-screen table ("Loadscreens", one row per
// module name and a row "DEFAULT"): the picture and the music of a module's
// load screen. The client's load screen shows them and the save information
// names the picture of the module a save was made in.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

// The module's "BMPResRef" cell; without one, "load_" and the module name
// (as a resource name) when a TGA or TPC image of that name exists; else the
// "BMPResRef" cell of the row "DEFAULT"; empty when none of them is there.
CExoText GetLoadScreenImageName(const CExoText& module);
// The module's "MusicResRef" cell; without one, "load_" and the module name
// when an MP3 stream of that name exists; else the "MusicResRef" cell of the
// row "DEFAULT". Empty for an empty module name.
CExoText GetLoadScreenMusicName(const CExoText& module);
// The rows of the table; 0 without it.
std::int32_t GetLoadScreenRowCount();
// The row an area transition shows for the loading-screen id: the id when
// it names a row of the table's rowCount from 2 up; else a row from 2 up
// chosen at random (rows 0 and 1 are never chosen, and 1, the custom-named
// screen, is never kept), or 0 when the table has no row from 2 up. The
// client picks its random row the same way.
std::int32_t ChooseLoadScreenRow(std::int32_t screen, std::int32_t rowCount);
