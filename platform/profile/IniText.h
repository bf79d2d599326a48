// An INI file's bytes cut into lines, each classified once. The lines are views into the
// caller's text, which must outlive the IniText. Edits build a new text and leave every line
// they do not touch byte for byte as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct IniLine {
  enum class Kind { Blank, Comment, Section, Entry, Text };
  Kind kind = Kind::Blank;
  std::string_view body;    // the line without its line end
  std::string_view ending;  // "\r\n", "\n" or "" (a last line without one)
  std::string_view name;    // section or key name, trimmed
  std::string_view value;   // an entry's value, trimmed
};

class IniText {
 public:
  explicit IniText(std::string_view text);

  const std::vector<IniLine>& lines() const { return lines_; }
  // Index of the header line of the first section of that name.
  std::optional<std::size_t> findSection(std::string_view name) const;
  // Index one past the section's last line (the next header, or the end).
  std::size_t sectionEnd(std::size_t header) const;
  // Index of the first entry of that name in the section.
  std::optional<std::size_t> findKey(std::size_t header, std::string_view key) const;

  std::vector<std::string_view> sectionNames() const;
  std::vector<std::size_t> entries(std::size_t header) const;

  // The text with key set to value in section (section and key made as needed).
  std::string withValue(std::string_view section, std::string_view key,
                        std::string_view value) const;
  // The text without the key (unchanged when absent).
  std::string withoutKey(std::string_view section, std::string_view key) const;
  // The text without the section's header and lines (unchanged when absent).
  std::string withoutSection(std::string_view section) const;

  static bool sameName(std::string_view a, std::string_view b);
  // The name trimmed and in lower case: two names are the same name when these are equal.
  static std::string foldedName(std::string_view name);
  // A value as the reader hands it out: one pair of matching quotes removed.
  static std::string_view unquoted(std::string_view value);

 private:
  std::string join(std::size_t from, std::size_t to) const;
  std::vector<IniLine> lines_;
};

}  // namespace plat
