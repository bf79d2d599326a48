// Resetting the active copy of the profile keys to an open infrastructure network without
// SSID and without a current profile (the profile page's deletion and the site-survey
// connect use it).
#pragma once

void ClearCurrentProfile();
