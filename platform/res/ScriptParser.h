// The resource-script parser: an .rc-like text of #define/#include lines, STRINGTABLE,
// DIALOG/DIALOGEX, MENU and BITMAP/ICON/CURSOR statements, read into a ResourceTable.
// It stops at the first error and reports it as "file(line): message".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/res/ResourceModel.h"
#include "platform/res/ScriptLexer.h"

namespace res {

// Where #include texts and image files come from. Without a reader, #include and image
// statements are errors, so a parser fed untrusted text touches no file.
struct ScriptSources {
  std::string name = "script";  // the top-level text's name in messages
  std::function<bool(const std::string& name, std::string& text)> readInclude;
  std::function<bool(const std::string& name, std::vector<std::uint8_t>& bytes)> readFile;
};

bool ParseScript(std::string_view text, ResourceTable& out, std::string* error);
bool ParseScript(std::string_view text, ResourceTable& out, std::string* error,
                 const ScriptSources& sources);

class ScriptParser {
 public:
  explicit ScriptParser(ResourceTable& out, ScriptSources sources = {});
  ~ScriptParser();

  bool parse(std::string_view text);
  const std::string& error() const { return m_error; }
  int errorLine() const { return m_errorLine; }
  // Symbols from #define lines, for tools that write a header or check ids.
  const std::map<std::string, std::int64_t>& symbols() const { return m_symbols; }

 private:
  struct Frame;

  // tokens, with directives and inactive conditional blocks consumed on the way
  const Token& peek();
  Token take();
  Token fetch();
  bool handleDirective(const Token& directive);
  bool pushText(std::string text, std::string name, bool isDirective, int firstLine);
  bool active() const;

  bool fail(const Token& at, const std::string& message);
  bool failHere(const std::string& message);
  bool expectPunct(char c);
  bool acceptPunct(char c);
  bool isKeyword(const Token& t, std::string_view keyword) const;
  bool acceptKeyword(std::string_view keyword);
  bool expectBegin();
  bool atEndKeyword();

  // expressions
  bool parseExpr(std::int64_t& value);
  bool parseOr(std::int64_t& value);
  bool parseAnd(std::int64_t& value);
  bool parseAdd(std::int64_t& value);
  bool parseMul(std::int64_t& value);
  bool parseUnary(std::int64_t& value);
  bool parseStyle(DWORD initial, DWORD& style);
  bool parseCoordinate(short& value);
  bool parseString(std::string& text);
  bool parseResourceId(const Token& t, int& id);

  // statements
  bool parseTopLevel();
  bool parseStringTable();
  bool skipOptionalStatements();
  bool parseDialog(int id, bool extended, const Token& at);
  bool parseDialogOptions(DialogTemplate& dlg, bool extended);
  bool parseControl(DialogTemplate& dlg, bool extended);
  bool parseMenu(int id, const Token& at);
  bool parseMenuItems(std::vector<MenuItem>& items, int depth);
  bool parseMenuOptions(UINT& flags);
  bool parseImage(int id, ImageKind kind, const Token& at);

  ResourceTable& m_out;
  ScriptSources m_sources;
  std::vector<std::unique_ptr<Frame>> m_frames;
  bool m_hasPeek = false;
  Token m_peek;
  std::map<std::string, std::int64_t> m_symbols;
  std::string m_error;
  int m_errorLine = 0;
  bool m_failed = false;
};

}  // namespace res
