// The trap a placeable, door or trigger carries: whether it is live, its row
// of the "Traps" table, how it is found and disarmed, whether it goes off
// once, the scripts it runs, and the creatures that have found it. The
// creatures' search adds to the finders; every disarm and every firing
// forgets them.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CResGFF;
class CResGFFFieldWriter;
struct CResGFFStruct;

class CQVSTrapRecord {
public:
    static constexpr std::uint8_t kNoTrapType = 255;

    // The trap's one-byte fields of a template or instance entry (not its
    // scripts, which the objects keep among their own); a field that is
    // absent takes the value the defaults hold. The finders are not files'
    // business and stay as they are.
    void ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct, const CQVSTrapRecord& defaults);
    void WriteFields(CResGFFFieldWriter& write) const;

    // Adds the creature to the finders unless it is there already.
    void AddDetector(ObjectId creature);
    bool HasDetected(ObjectId creature) const;
    // The creature is no finder any more.
    void RemoveDetector(ObjectId creature);
    // Forgets every finder and gives the list's memory back.
    void ForgetDetectors();
    const std::vector<ObjectId>& GetDetectedBy() const { return m_detectedBy; }

    // A trap script that is empty or "default" becomes the cell of the
    // column ("MineScript" for placeables and doors, "TrapScript" for
    // triggers) in the "Traps" row of the trap type; nothing changes when
    // the table has no such cell.
    void ResolveTrapScript(const char* column);

    // Placeables and doors: the object carries a live trap.
    std::int32_t trapFlag = 0;
    std::uint8_t trapType = kNoTrapType;
    std::int32_t trapDisarmable = 1;
    std::int32_t trapDetectable = 1;
    std::uint8_t disarmDC = 0;
    std::uint8_t trapDetectDC = 0;
    std::int32_t trapOneShot = 1;
    // Shown to every creature.
    std::int32_t trapFlagged = 0;
    // "OnTrapTriggered" and "OnDisarm".
    CExoText trapScript;
    CExoText disarmScript;

private:
    std::vector<ObjectId> m_detectedBy;
};
