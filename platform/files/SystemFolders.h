// The Windows folders every machine has: the Windows folder, the current user's profile and
// local application data, the temporary folder, and the program's own folder. They exist on
// drive C: of every machine root before the program looks for them.
#pragma once

#include <string>

namespace plat {

class SystemFolders {
 public:
  // The signed-in user's name, as the machine's OS facts give it ("skylet" by default).
  static std::string userName();
  static std::string windowsFolder();   // "C:\Windows"
  static std::string localAppData();    // "C:\Users\<name>\AppData\Local"
  static std::string tempFolder();      // "C:\Users\<name>\AppData\Local\Temp"
  // Creates the folders above on the current root's drive C: when missing.
  static void ensureExist();
};

}  // namespace plat
