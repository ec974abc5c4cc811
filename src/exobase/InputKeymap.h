// Loads the key mapping of the "keymap" table into the input object: each
// action row's control (the player's choice from the settings file's
// "Keymapping" section, else the table's default for the language, which is
// then written to the section), its kind, its input classes, its repeat and
// its scale. The client calls it after emptying the classes and adding its
// built-in events, so that those keep their controls.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

class CExoInput;
class CExoSettingsFile;

// The table as the loader reads it: cells addressed by row label and column
// label, true with the cell's number when the cell has a value. The 2DA
// table reader answers these look-ups.
class CExoInputKeymapTable {
public:
    virtual ~CExoInputKeymapTable() = default;
    virtual bool GetIntByLabels(const CExoText& row, const CExoText& column,
                                std::int32_t& value) const = 0;
    virtual bool GetFloatByLabels(const CExoText& row, const CExoText& column,
                                  float& value) const = 0;
};

// Rows "Action200" to "Action265" (but 208) bind one control each; rows
// "Action280A" to "Action286A" with their "B" rows bind an axis read as the
// B control minus the A control. Each descriptor goes to the device of its
// control. Returns the number of events defined.
int LoadInputKeymap(CExoInput& input, const CExoInputKeymapTable& table,
                    CExoSettingsFile& settings, std::int32_t language);
