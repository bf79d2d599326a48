/*
 * Passes register reads and writes to the driver as OID calls. Each function hands over a
 * fixed-size record or word with its exact size and returns the transport's verdict, and the
 * setters share one retry count.
 */
#include "advanced/RegisterAccess.h"

#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"

namespace {
constexpr int kSetRetries = 3;
}  // namespace

BOOL QueryRegister(DWORD kind, DWORD offset, DWORD* value) {
  // The driver reads which register is meant from the record handed over.
  RegisterAccessRecord record = {kind, offset, 0};
  ULONG returned = 0;
  if (!QueryOid(OID_VENDOR_REGISTER_ACCESS, &record, sizeof record, &returned)) return FALSE;
  *value = record.Value;
  return TRUE;
}

BOOL SetRegister(DWORD kind, DWORD offset, DWORD value) {
  RegisterAccessRecord record = {kind, offset, value};
  ULONG returned = 0;
  return SetOid(OID_VENDOR_REGISTER_ACCESS, &record, sizeof record, &returned, kSetRetries);
}

BOOL SetRfRegisters(const RfRegisterRecord& record) {
  // The caller's record is const, so the call gets a local copy to work on.
  RfRegisterRecord copy = record;
  ULONG returned = 0;
  return SetOid(OID_VENDOR2_RF_REGISTERS_SET, &copy, sizeof copy, &returned, kSetRetries);
}

BOOL SetBasebandTuning(DWORD on) {
  ULONG returned = 0;
  return SetOid(OID_VENDOR2_BASEBAND_TUNING_SET, &on, sizeof on, &returned, kSetRetries);
}
