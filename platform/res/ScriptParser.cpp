/*
 * Parses a resource script by recursive descent and stores its strings, dialogs, menus and images
 * in a ResourceTable. Text comes from a stack of frames: the script, its open includes and, for a
 * short time, the expression of a directive. fetch() reads the top frame, carries out directives
 * and leaves out false branches, so the statement parsers see one plain token stream. The first
 * error is kept and turns later tokens into End, which unwinds the parsers. Entries stored before
 * an error remain in the table.
 */
#include "platform/res/ScriptParser.h"

#include <strings.h>

#include <cctype>
#include <limits>

#include "platform/res/ControlStatements.h"
#include "platform/res/StyleNames.h"

namespace res {

namespace {

// Style bits the compiler itself adds, as the platform defines them.
constexpr DWORD kWsChild = 0x40000000, kWsVisible = 0x10000000;
constexpr DWORD kWsPopup = 0x80000000, kWsBorder = 0x00800000, kWsSysMenu = 0x00080000;
// kWsCaption contains the kWsBorder bit: 0x00C00000 is 0x00800000 | 0x00400000.
constexpr DWORD kWsCaption = 0x00C00000, kDsSetFont = 0x40;
// Menu item flags.
constexpr UINT kMfGrayed = 0x1, kMfDisabled = 0x2, kMfChecked = 0x8, kMfPopup = 0x10,
               kMfMenuBarBreak = 0x20, kMfMenuBreak = 0x40, kMfSeparator = 0x800,
               kMfHelp = 0x4000;

constexpr int kMaxIncludeDepth = 16;
constexpr int kMaxMenuDepth = 16;
// Bounds the recursion of parseUnary(), so deeply nested input ends in an error and not in an
// exhausted stack.
constexpr int kMaxExprDepth = 64;

struct MenuOption {
  std::string_view keyword;
  UINT flag;
};
constexpr MenuOption kMenuOptions[] = {
    {"CHECKED", kMfChecked},         {"GRAYED", kMfGrayed},       {"HELP", kMfHelp},
    {"INACTIVE", kMfDisabled},       {"MENUBARBREAK", kMfMenuBarBreak},
    {"MENUBREAK", kMfMenuBreak},
};

// The sizes are compared first because string views need not end in a zero byte, and strncasecmp
// may then read a.size() characters from both.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Checks just the eight signature bytes; the rest of the image is not examined.
bool IsPng(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < sizeof kSignature) return false;
  for (std::size_t i = 0; i < sizeof kSignature; ++i) {
    if (bytes[i] != kSignature[i]) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

// One source of text on the stack. The lexer holds a view into text, so text must be declared
// before lexer and a Frame must stay at one address; m_frames therefore stores pointers to frames,
// not the frames themselves.
struct ScriptParser::Frame {
  Frame(std::string t, std::string n, bool directive, int firstLine)
      : text(std::move(t)), name(std::move(n)), isDirective(directive), lexer(text, firstLine) {}
  std::string text;
  std::string name;
  bool isDirective;
  ScriptLexer lexer;
  // Open conditionals belong to the frame that opened them, so an #endif in an include cannot
  // close an #if of the including file.
  std::vector<std::pair<bool, bool>> conditions;  // (this branch taken, #else seen)
  bool anyTaken = false;
};

bool ParseScript(std::string_view text, ResourceTable& out, std::string* error) {
  return ParseScript(text, out, error, ScriptSources{});
}

bool ParseScript(std::string_view text, ResourceTable& out, std::string* error,
                 const ScriptSources& sources) {
  ScriptParser parser(out, sources);
  bool ok = parser.parse(text);
  if (!ok && error != nullptr) *error = parser.error();
  return ok;
}

ScriptParser::ScriptParser(ResourceTable& out, ScriptSources sources)
    : m_out(out), m_sources(std::move(sources)) {}

// Defined here, where Frame is a complete type, because destroying m_frames deletes Frame objects.
ScriptParser::~ScriptParser() = default;

bool ScriptParser::parse(std::string_view text) {
  m_frames.clear();
  m_failed = false;
  pushText(std::string(text), m_sources.name, false, 1);
  while (!m_failed) {
    const Token& t = peek();
    // Checked between statements, so End here is a normal finish. Inside a statement the
    // statement's own parser reports it.
    if (t.kind == TokenKind::End) break;
    if (!parseTopLevel()) break;
  }
  return !m_failed;
}

// ---- tokens -------------------------------------------------------------------------------

bool ScriptParser::pushText(std::string text, std::string name, bool isDirective, int firstLine) {
  // Allows the script itself and 16 frames above it. The frame pushed for an #if or #define
  // expression counts too, so those can also fail at the deepest level.
  if (m_frames.size() > kMaxIncludeDepth) return false;
  m_frames.push_back(std::make_unique<Frame>(std::move(text), std::move(name), isDirective,
                                             firstLine));
  return true;
}

// A single false condition at any level switches the text off. Nested conditionals can therefore
// record their own result without looking at the outer ones.
bool ScriptParser::active() const {
  for (const auto& frame : m_frames) {
    for (const auto& [taken, elseSeen] : frame->conditions) {
      if (!taken) return false;
    }
  }
  return true;
}

// Reading ahead may carry out directives that stand before the next token. The reference points to
// m_peek and changes with the next fetch, so a caller that needs the token for longer copies it.
const Token& ScriptParser::peek() {
  if (!m_hasPeek) {
    m_peek = fetch();
    m_hasPeek = true;
  }
  return m_peek;
}

Token ScriptParser::take() {
  peek();
  m_hasPeek = false;
  return std::move(m_peek);
}

// Loops until there is a token for the parsers: errors, directives and ends of includes are dealt
// with here and do not reach them.
Token ScriptParser::fetch() {
  for (;;) {
    // After a failure this returns End on every call, which stops the parsing loops without a
    // check of m_failed in each one.
    if (m_failed || m_frames.empty()) {
      Token end;
      end.line = m_frames.empty() ? 0 : m_errorLine;
      return end;
    }
    Frame& frame = *m_frames.back();
    // A directive's expression is exempt, since it is evaluated from a frame of its own and not
    // from the text being switched on or off.
    if (!frame.isDirective && !active()) frame.lexer.skipToDirective();
    Token t = frame.lexer.next();
    if (t.kind == TokenKind::Error) {
      fail(t, t.text);
      continue;
    }
    if (t.kind == TokenKind::End) {
      if (frame.isDirective) return t;  // the end of the directive being evaluated
      if (!frame.conditions.empty()) {
        fail(t, "#if without #endif");
        continue;
      }
      // The bottom frame is kept, so End can be returned repeatedly and error messages still have
      // a file name.
      if (m_frames.size() == 1) return t;
      // Reading goes on in the including file right after its #include line, so a statement may
      // start in one file and end in the other.
      m_frames.pop_back();
      continue;
    }
    if (t.kind == TokenKind::Directive) {
      if (frame.isDirective) {
        fail(t, "unexpected '#'");
        continue;
      }
      // The result can be ignored: a failed directive sets m_failed, which the top of the loop
      // tests.
      handleDirective(t);
      continue;
    }
    return t;
  }
}

// Handles the conditionals first, even in switched-off text, because their nesting must be counted
// to find the matching #endif. The other directives take effect in active text alone.
bool ScriptParser::handleDirective(const Token& directive) {
  std::string_view line = TrimBlanks(directive.text);
  std::size_t nameEnd = 0;
  while (nameEnd < line.size() && std::isalpha(static_cast<unsigned char>(line[nameEnd]))) ++nameEnd;
  std::string_view keyword = line.substr(0, nameEnd);
  std::string_view rest = TrimBlanks(line.substr(nameEnd));
  Frame& frame = *m_frames.back();

  if (keyword == "ifdef" || keyword == "ifndef") {
    // The name ends at a blank or a '/', so a comment after it is not taken as part of it.
    std::string name(rest.substr(0, rest.find_first_of(" \t/")));
    bool defined = m_symbols.count(name) != 0 || FindBuiltinStyleName(name).has_value();
    bool taken = (keyword == "ifdef") == defined;
    frame.conditions.push_back({taken, false});
    return true;
  }
  if (keyword == "if") {
    // Stays 0 in switched-off text, where the expression is not evaluated and may use undefined
    // names.
    std::int64_t value = 0;
    if (active()) {
      // The expression runs through the normal token functions in its own frame, whose End marks
      // the end of the line and keeps the parser from reading into the script.
      if (!pushText(std::string(rest), frame.name, true, directive.line)) {
        return fail(directive, "includes nested too deeply");
      }
      bool ok = parseExpr(value) && (peek().kind == TokenKind::End || failHere("unexpected text after #if expression"));
      // The lookahead now holds the directive's End token. Left in place, it would pass for the
      // end of the script once the frame is gone.
      m_hasPeek = false;
      m_frames.pop_back();
      if (!ok) return false;
    }
    m_frames.back()->conditions.push_back({value != 0, false});
    return true;
  }
  if (keyword == "else") {
    // The second half of the pair rejects a repeated #else for the same #if.
    if (frame.conditions.empty() || frame.conditions.back().second) return fail(directive, "#else without #if");
    frame.conditions.back() = {!frame.conditions.back().first, true};
    return true;
  }
  if (keyword == "endif") {
    if (frame.conditions.empty()) return fail(directive, "#endif without #if");
    frame.conditions.pop_back();
    return true;
  }
  if (!active()) return true;

  if (keyword == "define") {
    std::size_t end = 0;
    while (end < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_')) ++end;
    std::string name(rest.substr(0, end));
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return fail(directive, "#define needs a name");
    // Just a '(' directly after the name means parameters; "#define A (1)" has a blank there and
    // defines A as 1.
    if (end < rest.size() && rest[end] == '(') return fail(directive, "macros with parameters are not supported");
    std::string_view body = TrimBlanks(rest.substr(end));
    std::int64_t value = 0;
    if (!pushText(std::string(body), frame.name, true, directive.line)) {
      return fail(directive, "includes nested too deeply");
    }
    bool empty = peek().kind == TokenKind::End;
    // The body is evaluated now and stored as a number, so later changes to symbols it uses have
    // no effect on it. A body that is not a numeric expression, such as a string, is an error.
    bool ok = empty || (parseExpr(value) &&
                        (peek().kind == TokenKind::End || failHere("unexpected text after #define value")));
    m_hasPeek = false;
    m_frames.pop_back();
    if (!ok) return false;
    m_symbols[name] = value;  // an empty body (an include guard) defines the name as 0
    return true;
  }
  if (keyword == "undef") {
    m_symbols.erase(std::string(rest.substr(0, rest.find_first_of(" \t/"))));
    return true;
  }
  if (keyword == "include") {
    if (rest.size() < 2 || !((rest.front() == '"' && rest.find('"', 1) != std::string_view::npos) ||
                             (rest.front() == '<' && rest.find('>') != std::string_view::npos))) {
      return fail(directive, "#include needs a \"file\" or <file> name");
    }
    char close = rest.front() == '"' ? '"' : '>';
    // For "a.h" with its quotes the closing quote is at index 4, so three characters are taken
    // from index 1. Text after the closing mark is ignored.
    std::string name(rest.substr(1, rest.find(close, 1) - 1));
    std::string text;
    if (!m_sources.readInclude || !m_sources.readInclude(name, text)) {
      return fail(directive, "cannot open include file '" + name + "'");
    }
    if (!pushText(std::move(text), name, false, 1)) return fail(directive, "includes nested too deeply");
    return true;
  }
  if (keyword == "pragma") return true;  // code pages and the like do not change the data
  return fail(directive, "unknown directive '#" + std::string(keyword) + "'");
}

// Keeps the first error and returns false in either case, so callers can write return fail(...).
// Later failures are usually results of the first and would hide it.
bool ScriptParser::fail(const Token& at, const std::string& message) {
  if (m_failed) return false;
  m_failed = true;
  m_errorLine = at.line;
  std::string file = m_frames.empty() ? m_sources.name : m_frames.back()->name;
  m_error = file + "(" + std::to_string(at.line) + "): " + message;
  return false;
}

bool ScriptParser::failHere(const std::string& message) {
  // Fetching the token can itself fail, for instance on a bad character; that error then stands
  // and message is dropped.
  Token t = peek();
  if (t.kind == TokenKind::End && t.line == 0) t.line = m_errorLine;
  return fail(t, message);
}

bool ScriptParser::isKeyword(const Token& t, std::string_view keyword) const {
  return t.kind == TokenKind::Name && EqualNoCase(t.text, keyword);
}

bool ScriptParser::acceptKeyword(std::string_view keyword) {
  if (!isKeyword(peek(), keyword)) return false;
  take();
  return true;
}

bool ScriptParser::acceptPunct(char c) {
  const Token& t = peek();
  if (t.kind != TokenKind::Punct || t.text[0] != c) return false;
  take();
  return true;
}

bool ScriptParser::expectPunct(char c) {
  if (acceptPunct(c)) return true;
  return failHere(std::string("expected '") + c + "'");
}

bool ScriptParser::expectBegin() {
  if (acceptKeyword("BEGIN") || acceptPunct('{')) return true;
  return failHere("expected BEGIN");
}

// Despite its name it consumes the END or '}' it finds, so it must be called once per block.
bool ScriptParser::atEndKeyword() {
  if (acceptKeyword("END") || acceptPunct('}')) return true;
  return false;
}

// ---- expressions ----------------------------------------------------------------------------

bool ScriptParser::parseExpr(std::int64_t& value) { return parseOr(value); }

// Loosest level of the expression grammar; '&', then '+' and '-', then '*' and '/', then the
// prefix operators bind tighter. 1 | 6 & 3 is 1 | 2, which gives 3.
bool ScriptParser::parseOr(std::int64_t& value) {
  if (!parseAnd(value)) return false;
  while (acceptPunct('|')) {
    std::int64_t rhs = 0;
    if (!parseAnd(rhs)) return false;
    value |= rhs;
  }
  return true;
}

bool ScriptParser::parseAnd(std::int64_t& value) {
  if (!parseAdd(value)) return false;
  while (acceptPunct('&')) {
    std::int64_t rhs = 0;
    if (!parseAdd(rhs)) return false;
    value &= rhs;
  }
  return true;
}

bool ScriptParser::parseAdd(std::int64_t& value) {
  if (!parseMul(value)) return false;
  for (;;) {
    bool plus = acceptPunct('+');
    if (!plus && !acceptPunct('-')) return true;
    std::int64_t rhs = 0;
    if (!parseMul(rhs)) return false;
    // Results are kept as unsigned 32-bit words: 2 - 5 becomes 4294967293, which parseCoordinate()
    // reads back as -3.
    value = static_cast<std::int64_t>(static_cast<std::uint32_t>(plus ? value + rhs : value - rhs));
  }
}

bool ScriptParser::parseMul(std::int64_t& value) {
  if (!parseUnary(value)) return false;
  for (;;) {
    bool times = acceptPunct('*');
    if (!times && !acceptPunct('/')) return true;
    std::int64_t rhs = 0;
    if (!parseUnary(rhs)) return false;
    // Must be tested before the division below, since dividing by zero is undefined.
    if (!times && rhs == 0) return failHere("division by zero");
    // 32-bit words, as the compiler computes: the product wraps, it does not overflow
    std::uint32_t product = static_cast<std::uint32_t>(value) * static_cast<std::uint32_t>(rhs);
    value = times ? static_cast<std::int64_t>(product)
                  : static_cast<std::int64_t>(static_cast<std::uint32_t>(value / rhs));
  }
}

// Reads one operand with its prefix operators. Parentheses and prefix operators both recurse
// through here, so this is the one place where depth has to be counted, and the guard lowers the
// count on each way out.
bool ScriptParser::parseUnary(std::int64_t& value) {
  static thread_local int depth = 0;
  struct DepthGuard {
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
  } guard;
  if (depth > kMaxExprDepth) return failHere("expression nested too deeply");

  Token t = take();
  if (t.kind == TokenKind::Number) {
    value = t.number;
    return true;
  }
  if (t.kind == TokenKind::Punct && (t.text[0] == '-' || t.text[0] == '~')) {
    if (!parseUnary(value)) return false;
    value = t.text[0] == '-' ? -value : static_cast<std::int64_t>(~static_cast<std::uint32_t>(value));
    return true;
  }
  // Here NOT is a plain bitwise complement. In a style list parseStyle() takes a leading NOT
  // itself and uses it to clear bits.
  if (isKeyword(t, "NOT")) {
    if (!parseUnary(value)) return false;
    value = static_cast<std::int64_t>(~static_cast<std::uint32_t>(value));
    return true;
  }
  if (t.kind == TokenKind::Punct && t.text[0] == '(') {
    return parseExpr(value) && expectPunct(')');
  }
  if (t.kind == TokenKind::Name) {
    // Script symbols are looked up before the built-in style names, so a script can redefine one
    // of those. The lookup is case-sensitive, unlike the keywords.
    auto user = m_symbols.find(t.text);
    if (user != m_symbols.end()) {
      value = user->second;
      return true;
    }
    if (auto builtin = FindBuiltinStyleName(t.text)) {
      value = *builtin;
      return true;
    }
    return fail(t, "undefined symbol '" + t.text + "'");
  }
  if (t.kind == TokenKind::End) return fail(t, "expected a value");
  return fail(t, "expected a value, found '" + t.text + "'");
}

// A style list applied left to right: "A | B" adds bits, "NOT A" removes them (also from the
// statement's defaults).
bool ScriptParser::parseStyle(DWORD initial, DWORD& style) {
  style = initial;
  do {
    bool remove = acceptKeyword("NOT");
    std::int64_t value = 0;
    // Stops before '|' so that this loop sees each term and its own NOT. Starting from 0x50020000,
    // "NOT 0x20000 | 0x2" clears one bit, then sets another, and gives 0x50000002.
    if (!parseAnd(value)) return false;
    if (remove) {
      style &= ~static_cast<DWORD>(value);
    } else {
      style |= static_cast<DWORD>(value);
    }
  } while (acceptPunct('|'));
  return true;
}

bool ScriptParser::parseCoordinate(short& value) {
  // A copy, because parseExpr() replaces the lookahead and the range error should point to where
  // the coordinate starts.
  Token at = peek();
  std::int64_t v = 0;
  if (!parseExpr(v)) return false;
  // values arrive as 32-bit words; a negative coordinate is the word's signed reading
  std::int64_t s = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  if (s < std::numeric_limits<short>::min() || s > std::numeric_limits<short>::max()) {
    return fail(at, "coordinate out of range");
  }
  value = static_cast<short>(s);
  return true;
}

bool ScriptParser::parseString(std::string& text) {
  Token t = take();
  if (t.kind != TokenKind::String) return fail(t, "expected a string");
  text = std::move(t.text);
  return true;
}

// Accepts a single number or a script symbol, not an expression, and does not consult the built-in
// style names. Zero is refused, unlike for string ids.
bool ScriptParser::parseResourceId(const Token& t, int& id) {
  std::int64_t v = 0;
  if (t.kind == TokenKind::Number) {
    v = t.number;
  } else if (t.kind == TokenKind::Name) {
    auto user = m_symbols.find(t.text);
    if (user == m_symbols.end()) return fail(t, "undefined symbol '" + t.text + "'");
    v = user->second;
  } else {
    return fail(t, "expected a resource id");
  }
  if (v < 1 || v > 0xFFFF) return fail(t, "resource id out of range (1..65535)");
  id = static_cast<int>(v);
  return true;
}

// ---- statements -----------------------------------------------------------------------------

bool ScriptParser::parseTopLevel() {
  // The id token is passed on to the resource parsers so that a duplicate is reported at the line
  // of the id and not at the end of the block.
  Token t = take();
  if (isKeyword(t, "STRINGTABLE")) return parseStringTable();
  if (isKeyword(t, "LANGUAGE")) {
    std::int64_t a = 0, b = 0;
    // The language is checked for form and then dropped; resources are not kept apart by language.
    return parseExpr(a) && expectPunct(',') && parseExpr(b);
  }
  int id = 0;
  if (!parseResourceId(t, id)) return false;
  Token type = take();
  if (isKeyword(type, "DIALOG")) return parseDialog(id, false, t);
  if (isKeyword(type, "DIALOGEX")) return parseDialog(id, true, t);
  if (isKeyword(type, "MENU")) return parseMenu(id, t);
  if (isKeyword(type, "BITMAP")) return parseImage(id, ImageKind::Bitmap, t);
  if (isKeyword(type, "ICON")) return parseImage(id, ImageKind::Icon, t);
  if (isKeyword(type, "CURSOR")) return parseImage(id, ImageKind::Cursor, t);
  if (type.kind == TokenKind::End) return fail(t, "resource type missing after id");
  return fail(type, "unknown resource type '" + type.text + "'");
}

bool ScriptParser::skipOptionalStatements() {
  for (;;) {
    if (acceptKeyword("LANGUAGE")) {
      std::int64_t a = 0, b = 0;
      if (!parseExpr(a) || !expectPunct(',') || !parseExpr(b)) return false;
    } else if (acceptKeyword("CHARACTERISTICS") || acceptKeyword("VERSION")) {
      std::int64_t a = 0;
      if (!parseExpr(a)) return false;
    } else {
      return true;
    }
  }
}

bool ScriptParser::parseStringTable() {
  if (!skipOptionalStatements() || !expectBegin()) return false;
  for (;;) {
    if (atEndKeyword()) return true;
    if (peek().kind == TokenKind::End) return failHere("STRINGTABLE without END");
    Token at = peek();
    std::int64_t id = 0;
    if (!parseExpr(id)) return false;
    // The comma between id and text is optional, and its absence is not an error.
    acceptPunct(',');
    std::string text;
    if (!parseString(text)) return false;
    if (id < 0 || id > 0xFFFF) return fail(at, "string id out of range (0..65535)");
    // emplace() leaves an existing entry unchanged, so a repeated id is detected and the first
    // text is kept.
    if (!m_out.strings.emplace(static_cast<UINT>(id), std::move(text)).second) {
      return fail(at, "string id " + std::to_string(id) + " defined twice");
    }
  }
}

bool ScriptParser::parseDialog(int id, bool extended, const Token& at) {
  DialogTemplate dlg;
  dlg.id = id;
  // Default of 0x80880000, used when the dialog has no STYLE. An explicit STYLE starts again from
  // 0 and replaces these bits.
  dlg.style = kWsPopup | kWsBorder | kWsSysMenu;
  if (!parseCoordinate(dlg.x) || !expectPunct(',') || !parseCoordinate(dlg.y) ||
      !expectPunct(',') || !parseCoordinate(dlg.cx) || !expectPunct(',') ||
      !parseCoordinate(dlg.cy)) {
    return false;
  }
  if (extended && acceptPunct(',')) {  // help id
    std::int64_t help = 0;
    if (!parseExpr(help)) return false;
  }
  if (!parseDialogOptions(dlg, extended) || !expectBegin()) return false;
  for (;;) {
    if (atEndKeyword()) break;
    if (peek().kind == TokenKind::End) return failHere("dialog without END");
    if (!parseControl(dlg, extended)) return false;
  }
  // The dialog enters the table after its END has been read, so an error inside it leaves no
  // half-built template behind.
  if (!m_out.dialogs.emplace(id, std::move(dlg)).second) {
    return fail(at, "dialog " + std::to_string(id) + " defined twice");
  }
  return true;
}

// Accepts the options in any order and stops at the first token that is not one, which the caller
// expects to be BEGIN. A repeated option overwrites the earlier value.
bool ScriptParser::parseDialogOptions(DialogTemplate& dlg, bool extended) {
  for (;;) {
    if (acceptKeyword("STYLE")) {
      if (!parseStyle(0, dlg.style)) return false;
    } else if (acceptKeyword("EXSTYLE")) {
      if (!parseStyle(0, dlg.exStyle)) return false;
    } else if (acceptKeyword("CAPTION")) {
      if (!parseString(dlg.caption)) return false;
    } else if (acceptKeyword("FONT")) {
      std::int64_t size = 0;
      if (!parseExpr(size) || !expectPunct(',') || !parseString(dlg.fontFace)) return false;
      if (size <= 0 || size > 0x7FFF) return failHere("font size out of range");
      dlg.pointSize = static_cast<int>(size);
      // Weight, italic and charset belong to DIALOGEX. In a plain DIALOG the comma is left unread
      // and the expected BEGIN then fails. The charset is parsed but not stored.
      if (extended && acceptPunct(',')) {
        std::int64_t weight = 0, italic = 0, charset = 0;
        if (!parseExpr(weight)) return false;
        if (acceptPunct(',')) {
          if (!parseExpr(italic)) return false;
          if (acceptPunct(',') && !parseExpr(charset)) return false;
        }
        if (weight < 0 || weight > 1000) return failHere("font weight out of range");
        dlg.fontWeight = static_cast<int>(weight);
        dlg.fontItalic = italic != 0;
      }
    } else if (acceptKeyword("MENU")) {
      Token t = take();
      if (!parseResourceId(t, dlg.menuId)) return false;
    } else if (acceptKeyword("CLASS")) {
      if (!parseString(dlg.className)) return false;
    } else if (isKeyword(peek(), "LANGUAGE") || isKeyword(peek(), "CHARACTERISTICS") ||
               isKeyword(peek(), "VERSION")) {
      if (!skipOptionalStatements()) return false;
    } else {
      break;
    }
  }
  // The compiler marks what the template carries, with or without an explicit STYLE.
  if (!dlg.caption.empty()) dlg.style |= kWsCaption;
  // With a caption and a font but no STYLE, the default 0x80880000 ends as 0x80C80040.
  if (!dlg.fontFace.empty()) dlg.style |= kDsSetFont;
  return true;
}

bool ScriptParser::parseControl(DialogTemplate& dlg, bool extended) {
  Token keyword = take();
  const ControlStatement* statement =
      keyword.kind == TokenKind::Name ? FindControlStatement(keyword.text) : nullptr;
  if (statement == nullptr) {
    return fail(keyword, "unknown control statement '" + keyword.text + "'");
  }
  DialogItem item;
  item.className = std::string(statement->className);

  // the text: a string, or for images an image id
  if (statement->form != ControlForm::NoText) {
    const Token& t = peek();
    // A string goes to text even for ICON; anything else must be a numeric expression and becomes
    // imageId.
    if (t.kind == TokenKind::String) {
      item.text = take().text;
    } else {
      std::int64_t image = 0;
      if (!parseExpr(image)) return false;
      item.imageId = static_cast<int>(image);
    }
    if (!expectPunct(',')) return false;
  }
  std::int64_t id = 0;
  if (!parseExpr(id) || !expectPunct(',')) return false;
  // Going through 32 bits gives the signed reading: -1 and 0xFFFFFFFF both become -1, while 65535
  // stays 65535.
  item.id = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(id)));

  DWORD base = kWsChild | kWsVisible;
  if (statement->form == ControlForm::Generic) {
    const Token& cls = peek();
    if (cls.kind == TokenKind::String || cls.kind == TokenKind::Name) {
      // The class may be quoted or a bare name and is stored as written, without a check that it
      // exists.
      item.className = take().text;
    } else {
      return failHere("expected a window class");
    }
    if (!expectPunct(',') || !parseStyle(base, item.style) || !expectPunct(',')) return false;
  }
  if (!parseCoordinate(item.x) || !expectPunct(',') || !parseCoordinate(item.y)) return false;
  bool hasSize = true;
  // For ICON the size is optional, so the comma after y decides. Without a size no style can
  // follow, because the fields are told apart by position alone.
  if (statement->form == ControlForm::Icon) {
    hasSize = acceptPunct(',');
  } else if (!expectPunct(',')) {
    return false;
  }
  if (hasSize) {
    if (!parseCoordinate(item.cx) || !expectPunct(',') || !parseCoordinate(item.cy)) return false;
  }

  if (statement->form != ControlForm::Generic) {
    item.style = base | statement->defaultStyle;
    if (hasSize && acceptPunct(',')) {
      // LTEXT with style 0x1000 keeps its default and gets 0x50021000. COMBOBOX with style 0x3
      // starts from the base and gets 0x50000003, without its default tab stop.
      DWORD initial = statement->styleReplacesDefault ? base : item.style;
      if (!parseStyle(initial, item.style)) return false;
      if (acceptPunct(',') && !parseStyle(0, item.exStyle)) return false;
    }
  } else if (acceptPunct(',')) {
    if (!parseStyle(0, item.exStyle)) return false;
  }
  // The help id is read to keep the token stream in step, but its value is not stored.
  if (extended && acceptPunct(',')) {  // help id
    std::int64_t help = 0;
    if (!parseExpr(help)) return false;
  }
  dlg.items.push_back(std::move(item));
  return true;
}

bool ScriptParser::parseMenu(int id, const Token& at) {
  Menu menu;
  menu.id = id;
  if (!skipOptionalStatements() || !expectBegin() || !parseMenuItems(menu.items, 0)) return false;
  if (!m_out.menus.emplace(id, std::move(menu)).second) {
    return fail(at, "menu " + std::to_string(id) + " defined twice");
  }
  return true;
}

// Reads items up to and including the END of this level, and calls itself for the contents of a
// POPUP. An empty block is accepted.
bool ScriptParser::parseMenuItems(std::vector<MenuItem>& items, int depth) {
  // The top level has depth 0, so 17 levels are allowed before this fails.
  if (depth > kMaxMenuDepth) return failHere("menus nested too deeply");
  for (;;) {
    if (atEndKeyword()) return true;
    Token t = take();
    MenuItem item;
    if (isKeyword(t, "MENUITEM")) {
      if (acceptKeyword("SEPARATOR")) {
        // A separator keeps id 0 and an empty text, and takes no options.
        item.flags = kMfSeparator;
      } else {
        std::int64_t id = 0;
        if (!parseString(item.text) || !expectPunct(',') || !parseExpr(id)) return false;
        item.id = static_cast<int>(id);
        if (!parseMenuOptions(item.flags)) return false;
      }
    } else if (isKeyword(t, "POPUP")) {
      if (!parseString(item.text) || !parseMenuOptions(item.flags) || !expectBegin() ||
          !parseMenuItems(item.children, depth + 1)) {
        return false;
      }
      // Set after the options, which are added to the same flags.
      item.flags |= kMfPopup;
    } else if (t.kind == TokenKind::End) {
      return fail(t, "menu without END");
    } else {
      return fail(t, "expected MENUITEM, POPUP or END");
    }
    items.push_back(std::move(item));
  }
}

// Options follow the item after commas or blanks: MENUITEM "x", 1, CHECKED GRAYED
bool ScriptParser::parseMenuOptions(UINT& flags) {
  for (;;) {
    bool comma = acceptPunct(',');
    const Token& t = peek();
    const MenuOption* found = nullptr;
    for (const MenuOption& option : kMenuOptions) {
      if (isKeyword(t, option.keyword)) found = &option;
    }
    if (found == nullptr) {
      // A comma promises an option, so a trailing one is an error. Without a comma, an unknown
      // word belongs to the next statement and is left unread.
      if (comma) return failHere("expected a menu option");
      return true;
    }
    take();
    flags |= found->flag;
  }
}

bool ScriptParser::parseImage(int id, ImageKind kind, const Token& at) {
  Image image;
  image.id = id;
  image.kind = kind;
  Token file = take();
  if (file.kind != TokenKind::String) return fail(file, "expected a file name");
  image.fileName = file.text;
  // A missing reader function gives the same error as a file that cannot be read.
  if (!m_sources.readFile || !m_sources.readFile(image.fileName, image.bytes)) {
    return fail(file, "cannot open image file '" + image.fileName + "'");
  }
  if (!IsPng(image.bytes)) return fail(file, "'" + image.fileName + "' is not a PNG file");
  // The kind is part of the key, so a bitmap and an icon may share an id; a repeat within one kind
  // is an error.
  auto key = std::make_pair(static_cast<int>(kind), id);
  if (!m_out.images.emplace(key, std::move(image)).second) {
    return fail(at, "image " + std::to_string(id) + " defined twice");
  }
  return true;
}

}  // namespace res
