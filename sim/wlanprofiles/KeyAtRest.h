// Shared keys at rest, as the service keeps them: a profile set with a clear key
// (<protected>false</protected>) is written to disk with its keyMaterial encrypted under the
// machine's service key (AES-256-GCM, the key in the machine root under "wlansvc", mode 0600,
// made once and never replaced) and <protected>true</protected>, and that protected form is
// what a caller without the right to clear keys is handed back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sim::keyatrest {

// The document with its shared key protected; a document with no clear shared key comes back
// as it is. nullopt when the key cannot be protected (no service key): never the clear form.
std::optional<std::string> protect(std::string_view utf8Xml);
// The document with the clear key of a key this machine protected; a document with no
// protected shared key comes back as it is. nullopt when the key does not open (another
// machine's, altered, or the service key is gone).
std::optional<std::string> reveal(std::string_view utf8Xml);

// Any text sealed under the same key (hex), and opened again; nullopt as above.
std::optional<std::string> seal(std::string_view clear);
std::optional<std::string> open(std::string_view sealedHex);
// Whether the service key can be had (it is there and sound, or may be made anew).
bool keyAvailable();

}  // namespace sim::keyatrest
