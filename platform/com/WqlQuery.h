// An event query in WQL, the part the machine's provider answers:
//   SELECT * FROM <class>            or   SELECT <property>, ... FROM <class>
// Keywords in any case, any amount of white space; nothing may follow the class name (the
// provider's events are extrinsic, so WITHIN and WHERE have nothing to act on here).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat {

class WqlQuery {
 public:
  // S_OK, or WBEM_E_INVALID_QUERY for text that is not such a query.
  static HRESULT Parse(std::wstring_view text, WqlQuery& out);

  const std::string& className() const { return className_; }
  // The selected properties; empty for "*".
  const std::vector<std::string>& properties() const { return properties_; }

 private:
  std::string className_;
  std::vector<std::string> properties_;
};

}  // namespace plat
