// The value parsers, keyword tests and list syntax that the renderer's
// line-based text formats share: the text model reader, the texture-info
// reader, the texture controllers, materials and behaviours hand each line to
// their keyword tests and read a matched keyword's value with these.
//
// A list keyword's value decides its form: no number (the endlist form, one
// element a line up to "endlist"), a number alone (the counted form, that many
// lines), or a number followed by more text (the block form, the elements'
// raw bytes read straight from the stream). List lines come from the text
// stream on top of the stack (exobase/TextStream.h).
//
// Every word is scanned into a bounded buffer, a number taken from the text
// never sizes an allocation before the elements are there to fill it, and
// values that are no finite number are not read. Main thread only: the token
// buffer and the text-stream stack are process-wide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"

// The longest words the scans keep; a longer word is cut to them, as a
// width-limited scan cuts it.
inline constexpr std::size_t kMaxTokenLength = 1023;
inline constexpr std::size_t kMaxBoolWordLength = 7;
inline constexpr std::size_t kMaxIntOrBoolWordLength = 63;
inline constexpr std::size_t kMaxStringListEntryLength = 127;

// A counted list whose stream ends early keeps the elements it was promised
// but could not read (as default values), at most this many beyond those it
// holds, so that a count read from a damaged file cannot reserve memory the
// file never fills.
inline constexpr std::size_t kMaxUnreadListElements = 1024;

// One key of an animation controller: up to ten values.
struct KeyRow {
    static constexpr int kMaxValues = 10;
    float values[kMaxValues] = {};
    int count = 0;
};

// The text after leading spaces and tabs; null stays null.
const char* SkipBlanks(const char* text);
// Copies the line up to the first NUL, tab, line feed, carriage return or
// space (at most kMaxTokenLength characters) into the process-wide token
// buffer and returns it. Leading blanks are not skipped.
const char* ParseToken(const char* line);

// Keyword tests. The value text of a matched keyword begins right after the
// keyword's length from the start of the line; null when the line's token is
// not the keyword (compared without case).
const char* MatchKeyword(const char* line, const char* keyword);
// True when the line, after leading blanks, begins with "endlist".
bool IsEndListLine(const char* line);

// Value parsers; each takes the value text and answers how many values it
// stored. Whatever is not read leaves its target unchanged.
// Up to three floats.
int ParseVector3(const char* text, Vector& vector);
// The first word, or the empty string when there is none (answering 0).
int ParseString(const char* text, std::string& word);
int ParseFloat(const char* text, float& value);
// One "%d": an integer, held to the 32-bit range.
int ParseInt(const char* text, std::int32_t& value);
// An integer; failing that a word: "TRUE" 1, "FALSE" 0, in any case.
int ParseIntOrBool(const char* text, std::int32_t& value);
// An integer's low 16 bits.
int ParseShort(const char* text, std::int16_t& value);
// "true" or "1" 1, "false" or "0" 0, in any case.
int ParseBoolByte(const char* text, std::uint8_t& value);
// Up to ten floats; exactly five are a time followed by an axis and an angle
// in radians, which become the rotation quaternion's x, y, z, w.
int ParseKeyRow(const char* text, KeyRow& row);

// List readers: valueText is the text after the list keyword.
void ReadFloatList(const char* valueText, std::vector<float>& list);
void ReadIntList(const char* valueText, std::vector<std::int32_t>& list);
void ReadVectorList(const char* valueText, std::vector<Vector>& list);
// Each element an axis and an angle ("%f %f %f %f") stored as the rotation;
// an all-zero axis gives the identity.
void ReadQuaternionList(const char* valueText, std::vector<Quaternion>& list);
// Counted form only; each entry one word of at most
// kMaxStringListEntryLength characters. A value without a number empties
// the list.
void ReadStringList(const char* valueText, std::vector<std::string>& list);
// Counted form only; each element a line with its own count followed by that
// many lines of one integer each.
void ReadIntListList(const char* valueText, std::vector<std::vector<std::int32_t>>& list);
// The element lines of a list of records that only lines can carry (faces,
// bone weights): the endlist and counted forms, each element its line. The
// block form's raw bytes would hold such records' references: false, the
// lines untouched, for it.
bool ReadLineList(const char* valueText, std::vector<std::string>& lines);
