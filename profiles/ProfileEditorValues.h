// The stored form of a profile as the editor writes and reads it: every key with its value in
// the order of a save, built from the General Config tab, the Security tab and the editor's
// security record, and read back into them.
#pragma once

#include <functional>
#include <vector>

#include "platform/Platform.h"
#include "profiles/ProfileSecurityData.h"

class CPageSystemConfigDlg;
class CPageAuthEncryDlg;

struct ProfileEditorValue {
  const char* key;
  CString value;  // clear text; secrets are protected by the store that writes them
  bool secret;
};

// The "AuthMode" and "CipherMode" codes of the tabs' choices. A LEAP profile clears the
// record's Use8021X.
int StoredAuthMode(int networkType, const CPageAuthEncryDlg& s, _PROFILE_SECURITY_DATA& r);
int StoredCipherMode(const CPageAuthEncryDlg& s, _PROFILE_SECURITY_DATA& r);

std::vector<ProfileEditorValue> BuildProfileEditorValues(const CPageSystemConfigDlg& g,
                                                         const CPageAuthEncryDlg& s,
                                                         _PROFILE_SECURITY_DATA& r);

// Reads one stored value in clear (empty when missing); whole says the value may be longer
// than a plain value (certificate data, secrets).
using ProfileValueReader = std::function<CString(const char* key, bool secret, bool whole)>;

// Loads a stored profile into the tabs' members and the record; a missing or empty value
// leaves its member as it was.
void LoadProfileEditorValues(const ProfileValueReader& read, CPageSystemConfigDlg& g,
                             CPageAuthEncryDlg& s, _PROFILE_SECURITY_DATA& r);
