/*
 * Turns script text into tokens on demand, one per next() call, with a single token of lookahead
 * held by peek(). Blanks and comments are dropped first, then the first character selects the
 * routine that reads the token. All movement goes through advance(), which keeps the line number
 * and the start-of-line flag right. Errors come back as tokens of kind Error, so the caller has to
 * check for them.
 */
#include "platform/res/ScriptLexer.h"

#include <cctype>

namespace res {

namespace {

// The cast matters because std::isalpha is undefined for negative char values, which bytes above
// 0x7F can be.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const Token& ScriptLexer::peek() {
  if (!m_hasPeek) {
    m_peek = next();
    m_hasPeek = true;
  }
  return m_peek;
}

Token ScriptLexer::next() {
  if (m_hasPeek) {
    m_hasPeek = false;
    return std::move(m_peek);
  }
  Token failure;
  if (!skipSpaceAndComments(failure)) return failure;
  if (atEnd()) {
    Token end;
    end.line = m_line;
    return end;
  }
  char c = at();
  if (c == '#' && m_lineStart) return lexDirective();
  m_lineStart = false;
  if (IsDigit(c)) return lexNumber();
  // Must come before the name test, since L is itself a valid start of a name.
  if (c == 'L' && at(1) == '"') {  // a wide literal reads the same in this narrow build
    advance();
    return lexString();
  }
  if (IsNameStart(c)) return lexName();
  if (c == '"') return lexString();
  static constexpr std::string_view kPunct = ",|&+-~(){}*/";
  if (kPunct.find(c) != std::string_view::npos) {
    Token t;
    t.kind = TokenKind::Punct;
    t.text = std::string(1, c);
    t.line = m_line;
    advance();
    return t;
  }
  return error(std::string("unexpected character '") + c + "'");
}

// Moves by characters, not tokens, so an unclosed quote or a stray symbol in skipped text raises
// no error. It stops on the '#' itself, which next() then reads as a directive.
void ScriptLexer::skipToDirective() {
  m_hasPeek = false;
  while (!atEnd()) {
    char c = at();
    if (m_lineStart && c == '#') return;
    if (m_lineStart && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      advance();
      continue;
    }
    m_lineStart = false;
    advance();
  }
}

void ScriptLexer::advance() {
  if (atEnd()) return;
  if (m_text[m_pos] == '\n') {
    ++m_line;
    m_lineStart = true;
  }
  ++m_pos;
}

bool ScriptLexer::skipSpaceAndComments(Token& failure) {
  while (!atEnd()) {
    char c = at();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      advance();
    } else if (c == '/' && at(1) == '/') {
      while (!atEnd() && at() != '\n') advance();
    } else if (c == '/' && at(1) == '*') {
      // Kept because error() uses the current line, which at this point would be the end of the
      // text and not the place where the comment began.
      int startLine = m_line;
      // Newlines inside the comment set m_lineStart, so the earlier value is needed to tell
      // whether a token already stood before the comment.
      bool lineStart = m_lineStart;
      advance();
      advance();
      while (!atEnd() && !(at() == '*' && at(1) == '/')) advance();
      if (atEnd()) {
        failure = error("unterminated comment");
        failure.line = startLine;
        return false;
      }
      advance();
      advance();
      // A comment does not end the blank run that lets a directive start the line.
      if (!lineStart) m_lineStart = false;
    } else {
      return true;
    }
  }
  return true;
}

// Reads decimal or 0x numbers with optional L and U suffixes. A leading zero does not mean octal:
// 010 is ten.
Token ScriptLexer::lexNumber() {
  Token t;
  t.kind = TokenKind::Number;
  t.line = m_line;
  std::uint64_t value = 0;
  bool overflow = false;
  if (at() == '0' && (at(1) == 'x' || at(1) == 'X')) {
    advance();
    advance();
    if (HexValue(at()) < 0) return error("hexadecimal number without digits");
    while (HexValue(at()) >= 0) {
      // Tested before the value grows, and the flag sticks, so a very long number is rejected even
      // if the 64-bit value wraps. A value that passes the limit on its last digit, such as
      // 4294967296, is caught by the test after the loop.
      if (value > 0xFFFFFFFFull) overflow = true;
      value = value * 16 + static_cast<unsigned>(HexValue(at()));
      advance();
    }
  } else {
    while (IsDigit(at())) {
      if (value > 0xFFFFFFFFull) overflow = true;
      value = value * 10 + static_cast<unsigned>(at() - '0');
      advance();
    }
  }
  while (at() == 'L' || at() == 'l' || at() == 'U' || at() == 'u') advance();
  // Catches letters glued to a number, such as 12abc, which would otherwise split into a number
  // and a name.
  if (IsNameChar(at())) return error("malformed number");
  if (overflow || value > 0xFFFFFFFFull) return error("number does not fit in 32 bits");
  t.number = static_cast<std::int64_t>(value);
  return t;
}

Token ScriptLexer::lexName() {
  Token t;
  t.kind = TokenKind::Name;
  t.line = m_line;
  while (IsNameChar(at())) {
    t.text += at();
    advance();
  }
  return t;
}

// Returns the text with quotes removed and escapes resolved. A string has to end on the line it
// starts on.
Token ScriptLexer::lexString() {
  Token t;
  t.kind = TokenKind::String;
  t.line = m_line;
  advance();  // opening quote
  for (;;) {
    if (atEnd() || at() == '\n') return error("unterminated string");
    char c = at();
    if (c == '"') {
      if (at(1) == '"') {  // "" is a quote inside the string
        t.text += '"';
        advance();
        advance();
        continue;
      }
      advance();
      return t;
    }
    if (c != '\\') {
      t.text += c;
      advance();
      continue;
    }
    char e = at(1);
    advance();
    switch (e) {
      case 'n': t.text += '\n'; advance(); break;
      case 't': t.text += '\t'; advance(); break;
      case 'r': t.text += '\r'; advance(); break;
      case 'a': t.text += '\a'; advance(); break;
      case '\\': t.text += '\\'; advance(); break;
      case '"': t.text += '"'; advance(); break;
      case 'x': case 'X': {
        advance();
        int value = 0, digits = 0;
        // At most two digits are taken, so \x414 gives 'A' followed by the character 4.
        while (digits < 2 && HexValue(at()) >= 0) {
          value = value * 16 + HexValue(at());
          advance();
          ++digits;
        }
        if (digits == 0) return error("\\x without hexadecimal digits");
        t.text += static_cast<char>(value);
        break;
      }
      // at() returns '\0' past the end, so this also covers a backslash that is the last character
      // of the text.
      case '\0': case '\n':
        return error("unterminated string");
      default:
        if (e >= '0' && e <= '7') {
          int value = 0, digits = 0;
          while (digits < 3 && at() >= '0' && at() <= '7') {
            value = value * 8 + (at() - '0');
            advance();
            ++digits;
          }
          // Three octal digits can exceed a byte: \777 is 511 and is cut to 255.
          t.text += static_cast<char>(value & 0xFF);
        } else {
          // The resource compiler keeps an unknown escape as written.
          t.text += '\\';
        }
        break;
    }
  }
}

// Returns the line without its '#', with continued lines joined by a blank. Comments stay in the
// text, and the newline is left for the next call.
Token ScriptLexer::lexDirective() {
  Token t;
  t.kind = TokenKind::Directive;
  t.line = m_line;
  advance();  // '#'
  while (!atEnd() && at() != '\n') {
    // a backslash at the end of a line continues the directive
    if (at() == '\\' && (at(1) == '\n' || (at(1) == '\r' && at(2) == '\n'))) {
      advance();
      while (at() != '\n') advance();
      advance();
      t.text += ' ';
      continue;
    }
    t.text += at();
    advance();
  }
  return t;
}

Token ScriptLexer::error(std::string message) const {
  Token t;
  t.kind = TokenKind::Error;
  t.text = std::move(message);
  t.line = m_line;
  return t;
}

}  // namespace res
