/*
 * Key bindings are read row by row from the keymap table and turned into event descriptors on the
 * input object, with the player's saved choice taking precedence over the table. KeymapReader does
 * all the look-ups and collects the defaults it had to fall back on. LoadInputKeymap first defines
 * the single and paired actions, then has the reader save those defaults in one go, and last files
 * each defined event under its classes with its repeat and scale. Filing has to follow defining,
 * because it asks the input object which events exist.
 */
#include "exobase/InputKeymap.h"

#include <cmath>
#include <optional>
#include <vector>

#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/InputControls.h"

namespace {

constexpr const char* kKeymappingSection = "Keymapping";
constexpr std::int32_t kFirstAction = 200;
constexpr std::int32_t kLastAction = 265;
// Action 208 has no key of its own.
constexpr std::int32_t kUnmappedAction = 208;
// Action 219 always defaults to this control, whatever the table says.
constexpr std::int32_t kFixedDefaultAction = 219;
// Control 26 is left Alt in the control table.
constexpr std::int32_t kFixedDefaultControl = 26;
constexpr std::int32_t kFirstPairedAction = 280;
constexpr std::int32_t kLastPairedAction = 286;
// Only the low byte of a saved control counts.
constexpr std::int32_t kControlMask = 0xFF;
// "EventType" 1 makes a value event; anything else a button.
constexpr std::int32_t kValueEventType = 1;

// The class columns, in class order.
constexpr const char* kClassColumns[] = {"ICPC",     "ICMiniGame", "ICPCGUI",
                                         "ICDialog", "ICFreeLook", "ICMovie"};

CExoText ActionRow(std::int32_t action, const char* suffix = "")
{
    CExoText row;
    row.Format("Action%d%s", static_cast<int>(action), suffix);
    return row;
}

class KeymapReader {
public:
    KeymapReader(const CExoInputKeymapTable& table, CExoSettingsFile& settings,
                 std::int32_t language)
        : m_table(table), m_settings(settings)
    {
        // The requested language's column is used only if it holds at least one usable default;
        // otherwise the Language0 column serves for every row, with no mixing of the two columns
        // row by row.
        m_defaultColumn = LanguageColumn(language);
        if (!ColumnHasDefaults(m_defaultColumn))
            m_defaultColumn = LanguageColumn(0);
    }

    // An empty cell comes back as nullopt rather than 0, so callers can tell a blank from a zero
    // and choose their own fallback.
    std::optional<std::int32_t> Int(const CExoText& row, const char* column) const
    {
        std::int32_t value = 0;
        if (!m_table.GetIntByLabels(row, CExoText(column), value))
            return std::nullopt;
        return value;
    }

    std::optional<float> Float(const CExoText& row, const char* column) const
    {
        float value = 0.0f;
        if (!m_table.GetFloatByLabels(row, CExoText(column), value))
            return std::nullopt;
        return value;
    }

    // A blank cell compares unequal to 1, so a row without a value counts as enabled, as does one
    // holding any number but 1.
    bool IsDisabled(const CExoText& row) const { return Int(row, "Disabled") == 1; }

    // The player's control for the row, else its default (the fixed one when
    // given, else the table's; written to the settings when it is not 0),
    // else none.
    std::optional<std::int32_t> Control(const CExoText& row,
                                        std::optional<std::int32_t> fixedDefault = {})
    {
        CExoText saved;
        // A saved entry wins even over the fixed default. The mask keeps the result within 0-255:
        // a saved 300 becomes 44 and a saved -1 becomes 255. A saved 0 is a valid answer and does
        // not lead on to the default.
        if (m_settings.ReadEntry(saved, CExoText(kSettingsFileName), CExoText(kKeymappingSection),
                                 row))
            return saved.ToInt() & kControlMask;
        std::int32_t value = 0;
        // The fixed default skips the table altogether, so a blank or negative cell cannot leave
        // that action without a control.
        if (fixedDefault)
            value = *fixedDefault;
        else if (!m_table.GetIntByLabels(row, m_defaultColumn, value) || value < 0)
            return std::nullopt;
        if (value != 0) {
            CExoText text;
            text.Format("%d", static_cast<int>(value));
            // Only queued here; nothing reaches the settings file until SaveDefaults runs.
            m_defaults.push_back({CExoText(kKeymappingSection), row, text});
        }
        return value;
    }

    // The defaults taken go to the settings file in one rewrite.
    void SaveDefaults()
    {
        if (!m_defaults.empty())
            m_settings.WriteEntries(CExoText(kSettingsFileName), m_defaults);
        // Emptying the queue keeps a second call from writing the same entries again.
        m_defaults.clear();
    }

private:
    static CExoText LanguageColumn(std::int32_t language)
    {
        CExoText column;
        column.Format("Language%d", static_cast<int>(language));
        return column;
    }

    // One enabled row with a value of 0 or more is enough. The test for a usable value matches the
    // one in Control, and only the single actions are looked at, not the paired rows.
    bool ColumnHasDefaults(const CExoText& column) const
    {
        for (std::int32_t action = kFirstAction; action <= kLastAction; ++action) {
            const CExoText row = ActionRow(action);
            std::int32_t value = 0;
            if (action != kUnmappedAction && !IsDisabled(row) &&
                m_table.GetIntByLabels(row, column, value) && value >= 0)
                return true;
        }
        return false;
    }

    // Both are held by reference, so the table and the settings must outlive the reader.
    const CExoInputKeymapTable& m_table;
    CExoSettingsFile& m_settings;
    CExoText m_defaultColumn;
    std::vector<CExoSettingsEntry> m_defaults;
};

// Control numbers above 130 belong to no device, yet a masked saved value can be as high as 255.
// Such a control goes to the keyboard, so that the descriptor still gets a valid device number.
int DeviceOf(std::int32_t control)
{
    const int device = InputControlDevice(control);
    return device == kInputDeviceNone ? kInputDeviceKeyboard : device;
}

bool DefineAction(CExoInput& input, KeymapReader& reader, std::int32_t action)
{
    const CExoText row = ActionRow(action);
    std::optional<std::int32_t> fixedDefault;
    if (action == kFixedDefaultAction)
        fixedDefault = kFixedDefaultControl;
    const std::optional<std::int32_t> control = reader.Control(row, fixedDefault);
    if (!control)
        return false;
    // A blank EventType cell makes a button, since nullopt does not equal 1.
    const std::int32_t kind =
        reader.Int(row, "EventType") == kValueEventType ? kInputEventValue : kInputEventButton;
    return input.AddEventDesc(action, kind, DeviceOf(*control), *control, kNoInputControl) != 0;
}

bool DefinePairedAction(CExoInput& input, KeymapReader& reader, std::int32_t action)
{
    const CExoText rowA = ActionRow(action, "A");
    const CExoText rowB = ActionRow(action, "B");
    // Both sides are looked up before either is tested, so a default found for one side is queued
    // for saving even when the other side has none and the pair is dropped.
    const std::optional<std::int32_t> controlA = reader.Control(rowA);
    const std::optional<std::int32_t> controlB = reader.Control(rowB);
    if (!controlA || !controlB)
        return false;
    // The same non-zero control on both sides would read as a dead axis.
    if (*controlA == *controlB && *controlA != 0)
        return false;
    // B goes first and A second, which gives the axis its sign: B counts positive and A negative.
    // The device is taken from B's control alone.
    return input.AddEventDesc(action, kInputEventTwoButtonAxis, DeviceOf(*controlB), *controlB,
                              *controlA) != 0;
}

void FileAction(CExoInput& input, const KeymapReader& reader, std::int32_t action,
                const CExoText& row)
{
    // The class number is the column's position in kClassColumns and advances for blank cells too.
    // A non-zero ICPCGUI cell, the third column, therefore files the action in class 2; reordering
    // the array would change the classes.
    int inputClass = 0;
    for (const char* column : kClassColumns) {
        if (reader.Int(row, column).value_or(0) != 0)
            input.AddEventToClass(action, inputClass);
        ++inputClass;
    }
    // The repeat needs both times and the scale both factors; with either cell blank, the event
    // keeps the setting it already has.
    if (reader.Int(row, "Repeatable").value_or(0) != 0) {
        const auto wait = reader.Int(row, "RepeatWait");
        const auto rate = reader.Int(row, "RepeatRate");
        // A negative time would never come round.
        if (wait && rate && *wait >= 0 && *rate >= 0)
            input.SetEventRepeat(action, *wait, *rate);
    }
    if (reader.Int(row, "Scale").value_or(0) != 0) {
        const auto magnitude = reader.Float(row, "ScaleMag");
        const auto exponent = reader.Float(row, "ScaleExp");
        // A scale that is not finite would turn every value into one.
        if (magnitude && exponent && std::isfinite(*magnitude) && std::isfinite(*exponent))
            input.SetEventScale(action, *magnitude, *exponent);
    }
}

} // namespace

int LoadInputKeymap(CExoInput& input, const CExoInputKeymapTable& table,
                    CExoSettingsFile& settings, std::int32_t language)
{
    KeymapReader reader(table, settings, language);
    int defined = 0;
    for (std::int32_t action = kFirstAction; action <= kLastAction; ++action) {
        if (action != kUnmappedAction && !reader.IsDisabled(ActionRow(action)) &&
            DefineAction(input, reader, action))
            ++defined;
    }
    for (std::int32_t action = kFirstPairedAction; action <= kLastPairedAction; ++action) {
        // Only the A row's Disabled cell decides for the pair; the B row's is not read.
        if (!reader.IsDisabled(ActionRow(action, "A")) &&
            DefinePairedAction(input, reader, action))
            ++defined;
    }
    // Both defining passes must be done by now, since each of them can queue defaults.
    reader.SaveDefaults();
    for (std::int32_t action = kFirstAction; action <= kLastAction; ++action) {
        const CExoText row = ActionRow(action);
        // The question goes to the input object, not to the result of the first pass, so an event
        // that was defined before this call is filed as well, though it adds nothing to the count.
        if (action != kUnmappedAction && !reader.IsDisabled(row) && input.IsEventDefined(action))
            FileAction(input, reader, action, row);
    }
    for (std::int32_t action = kFirstPairedAction; action <= kLastPairedAction; ++action) {
        const CExoText row = ActionRow(action, "A");
        if (!reader.IsDisabled(row) && input.IsEventDefined(action))
            FileAction(input, reader, action, row);
    }
    return defined;
}
