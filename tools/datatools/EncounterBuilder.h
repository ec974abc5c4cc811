// Builder of encounter templates ("UTE " field files): a tag, a name, the
// faction of the creatures it spawns, the recommended and largest wave,
// whether only the player's side starts one, its scripts, the creature
// templates it draws from with their challenge ratings, its outline
// ("Geometry", relative to its place) and its spawn points. The demo keeps
// each template as lines of text:
//
//   tag <tag>
//   name <text...>
//   faction <faction>
//   creatures <recommended> <maximum>
//   playeronly <0 or 1>
//   script <field label> <script>        ("OnEntered", "OnExhausted" ...)
//   creature <template> <challenge rating> [single]
//   corner <x> <y> <z>                    (one outline corner, in order)
//   spawnpoint <x> <y> <z> <orientation>
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "datatools/GffBuilder.h"

namespace DataTools {

struct EncounterCreature {
    std::string templateName{};
    float challengeRating = 0.0f;
    bool singleSpawn = false;
};

struct EncounterTemplate {
    std::string tag{};
    std::string name{};
    std::uint32_t faction = 1;
    std::int32_t recommended = 2;
    std::int32_t maximum = 8;
    std::uint8_t playerOnly = 0;
    std::vector<std::pair<std::string, std::string>> scripts{};
    std::vector<EncounterCreature> creatures{};
    std::vector<std::array<float, 3>> geometry{};
    // x, y, z and the orientation in radians.
    std::vector<std::array<float, 4>> spawnPoints{};
};

// The outline corners and spawn points as an encounter's "Geometry" and
// "SpawnPointList" fields; the module builder writes them into instance
// file entries too.
GffField EncounterGeometryField(const std::vector<std::array<float, 3>>& corners);
GffField EncounterSpawnPointsField(const std::vector<std::array<float, 4>>& points);
GffStruct EncounterTemplateStruct(const EncounterTemplate& encounter);
std::string BuildEncounterTemplate(const EncounterTemplate& encounter);

// False, with the line's number in the error, for a malformed line.
bool ParseEncounterText(const std::string& text, EncounterTemplate& encounter, std::string& error);

} // namespace DataTools
