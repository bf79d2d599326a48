// Splits resource-script text into tokens: names, numbers, strings (escapes resolved),
// punctuation and preprocessor lines. Every token carries its line for error messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace res {

enum class TokenKind { End, Name, Number, String, Punct, Directive, Error };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;          // name, resolved string, punctuation, directive line, or error
  std::int64_t number = 0;   // for Number
  int line = 1;
};

class ScriptLexer {
 public:
  explicit ScriptLexer(std::string_view text, int firstLine = 1)
      : m_text(text), m_line(firstLine) {}

  Token next();
  const Token& peek();
  // Skips text up to the next line whose first non-blank is '#' (inside a false #if, where
  // the text need not be valid script).
  void skipToDirective();

 private:
  bool atEnd() const { return m_pos >= m_text.size(); }
  char at(std::size_t offset = 0) const {
    return m_pos + offset < m_text.size() ? m_text[m_pos + offset] : '\0';
  }
  void advance();
  bool skipSpaceAndComments(Token& error);
  Token lexNumber();
  Token lexName();
  Token lexString();
  Token lexDirective();
  Token error(std::string message) const;

  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_line;
  bool m_lineStart = true;  // only blanks since the last newline: '#' starts a directive
  bool m_hasPeek = false;
  Token m_peek;
};

}  // namespace res
