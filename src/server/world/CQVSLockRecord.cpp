/*
 * Moves a lock between its GFF fields and the record. Both methods spell the field names out, so a
 * name changed in one must change in the other, or a saved value is read back as the default.
 */
#include "server/world/CQVSLockRecord.h"

#include "resources/CResGFFFieldReader.h"
#include "resources/CResGFFFieldWriter.h"

void CQVSLockRecord::ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct, const CQVSLockRecord& defaults)
{
    const CResGFFFieldReader read(file, gffStruct);
    read.UInt8("AutoRemoveKey", autoRemoveKey, defaults.autoRemoveKey);
    read.UInt8("OpenLockDC", openLockDC, defaults.openLockDC);
    read.Text("KeyName", keyName, defaults.keyName);
    read.UInt8("Lockable", lockable, defaults.lockable);
    read.UInt8("Locked", locked, defaults.locked);
    read.UInt8("KeyRequired", keyRequired, defaults.keyRequired);
    read.UInt8("CloseLockDC", closeLockDC, defaults.closeLockDC);
    read.UInt8("SecretDoorDC", secretDoorDC, defaults.secretDoorDC);
}

void CQVSLockRecord::WriteFields(CResGFFFieldWriter& write, bool withSecretDoorDC) const
{
    write.UInt8("AutoRemoveKey", autoRemoveKey);
    write.UInt8("OpenLockDC", openLockDC);
    write.Text("KeyName", keyName);
    write.UInt8("Lockable", lockable);
    write.UInt8("Locked", locked);
    write.UInt8("KeyRequired", keyRequired);
    write.UInt8("CloseLockDC", closeLockDC);
    // When this field is left out, a later ReadFields takes secretDoorDC from the defaults it is
    // handed.
    if (withSecretDoorDC) {
        write.UInt8("SecretDoorDC", secretDoorDC);
    }
}
