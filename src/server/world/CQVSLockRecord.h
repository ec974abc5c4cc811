// The lock of a placeable or a door: whether it is locked, whether it can be
// locked again, the key that opens it and the difficulties of opening and
// locking it by skill. The objects only load, save and report it; the
// creature actions that open, lock and unlock read it.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

class CResGFF;
class CResGFFFieldWriter;
struct CResGFFStruct;

struct CQVSLockRecord {
    // The lock's fields of a template or instance entry, all one byte but
    // "KeyName"; a field that is absent takes the value the defaults hold.
    void ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct, const CQVSLockRecord& defaults);
    // Writes the lock's fields; "SecretDoorDC" only when asked (doors).
    void WriteFields(CResGFFFieldWriter& write, bool withSecretDoorDC) const;

    std::int32_t locked = 0;
    // The object can be locked again after it was opened.
    std::int32_t lockable = 0;
    // Only the key opens it.
    std::int32_t keyRequired = 0;
    // The tag of the key item.
    CExoText keyName;
    // The key is taken from the creature that uses it.
    std::int32_t autoRemoveKey = 0;
    std::uint8_t openLockDC = 0;
    std::uint8_t closeLockDC = 0;
    // Doors only.
    std::uint8_t secretDoorDC = 0;
};
