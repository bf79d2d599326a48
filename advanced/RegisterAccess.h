// The adapter's registers as the driver reaches them: MAC and baseband registers and EEPROM
// words through one record, and the RF registers with the two tuning switches.
#pragma once

#include "platform/Platform.h"

enum RegisterKind : DWORD {
  kRegisterMac = 0,
  kRegisterBaseband = 1,
  kRegisterEeprom = 3,
};

// OID 0xFF0C0008 (query) / 0xFF8C0008 (set): kind, offset or id, value.
struct RegisterAccessRecord {
  DWORD Kind;
  DWORD Offset;
  DWORD Value;
};
static_assert(sizeof(RegisterAccessRecord) == 12);

// OID 0x0DF10120: R1-R4 and the RF tuning switch.
struct RfRegisterRecord {
  DWORD R[4];
  DWORD Tuning;
};
static_assert(sizeof(RfRegisterRecord) == 20);

// The register's value; FALSE (value untouched) when the driver does not answer.
BOOL QueryRegister(DWORD kind, DWORD offset, DWORD* value);
// Queued for retry when the driver refuses it; each register is its own retry.
BOOL SetRegister(DWORD kind, DWORD offset, DWORD value);
BOOL SetRfRegisters(const RfRegisterRecord& record);
BOOL SetBasebandTuning(DWORD on);
