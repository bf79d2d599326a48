/*
 * Exercises CString as a value: construction, comparison, searching, slicing, tokenizing, in-place
 * editing and direct buffer access. Table-driven cases concentrate on the edges, where arguments
 * are clamped, ignored or answered with -1 instead of failing. EXPECT_STREQ accepts the strings
 * through their implicit conversion to a C string. Tokenize and the GetBuffer/ReleaseBuffer pair
 * carry state between calls, so those tests depend on the order of their steps.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/afxcore/CString.h"

namespace {

TEST(CString, ConstructionAndAccess) {
  EXPECT_TRUE(CString().IsEmpty());
  // A null pointer builds an empty string.
  EXPECT_STREQ("", CString(static_cast<const char*>(nullptr)));
  EXPECT_STREQ("abc", CString("abcdef", 3));
  EXPECT_STREQ("---", CString('-', 3));
  EXPECT_STREQ("", CString('-', 0));
  EXPECT_STREQ("wide", CString(L"wide"));
  // A wide text becomes the ANSI code page's bytes (UTF-8): every character has them.
  EXPECT_STREQ("a\xE4\xB8\xAD" "b", CString(L"a\x4e2d" L"b"));
  EXPECT_STREQ("caf\xC3\xA9", CString(L"caf\u00e9"));

  CString s("hello");
  EXPECT_EQ(5, s.GetLength());
  EXPECT_EQ('e', s.GetAt(1));
  EXPECT_EQ('o', s[4]);
  // Index 5 equals the length and -1 lies before the start; both read as NUL, so GetAt needs no
  // range check by its caller.
  EXPECT_EQ('\0', s.GetAt(5));
  EXPECT_EQ('\0', s.GetAt(-1));
  s.SetAt(0, 'J');
  s.SetAt(99, '!');  // outside: ignored
  EXPECT_STREQ("Jello", s);
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, ConcatenationAndComparison) {
  CString a("Wire"), b("less");
  CString c = a + b;
  EXPECT_STREQ("Wireless", c);
  EXPECT_STREQ("Wireless LAN", c + " LAN");
  EXPECT_STREQ(">Wire", ">" + a);
  EXPECT_STREQ("Wire!", a + '!');
  EXPECT_STREQ("#Wire", '#' + a);
  a += b;
  a += '-';
  a += "x";
  EXPECT_STREQ("Wireless-x", a);

  EXPECT_TRUE(CString("abc") == "abc");
  EXPECT_TRUE("abc" == CString("abc"));
  EXPECT_TRUE(CString("abc") != "abd");
  EXPECT_TRUE(CString("abc") < CString("abd"));
  EXPECT_TRUE(CString("ab") < CString("abc"));
  EXPECT_FALSE(CString("b") < "a");
  // bytes compare unsigned, like strcmp
  EXPECT_EQ(1, CString("\xe9").Compare("z"));
  // The tests expect exactly -1, 0 or 1, not merely a value of the right sign.
  EXPECT_EQ(-1, CString("a").Compare("b"));
  // Null compares as the empty string.
  EXPECT_EQ(0, CString("").Compare(nullptr));

  struct NoCase {
    const char* a;
    const char* b;
    int expected;
  };
  // The "_" row fixes the direction of folding: against 'A' (0x41) the underscore would be greater
  // and the result 1. "Open" sorts before "OPEN " because it is a prefix once case is ignored.
  const NoCase cases[] = {{"WPA2-PSK", "wpa2-psk", 0}, {"Open", "OPEN ", -1},
                          {"b", "A", 1},               {"", "", 0},
                          {"_", "a", -1}};  // '_' (0x5F) against 'a' (0x61), after folding
  for (const NoCase& c : cases) {
    EXPECT_EQ(c.expected, CString(c.a).CompareNoCase(c.b)) << c.a << " vs " << c.b;
  }
}

TEST(CString, FindAndReverseFindAtTheEdges) {
  const CString s("ab:cd:ef");
  struct Case {
    int got;
    int expected;
  };
  // The colons sit at 2 and 5 and the length is 8. A negative start searches from 0; an empty
  // needle is found at the length itself (8) but not beyond it (9). FindOneOf("fe") gives 6, the
  // earliest position in the string, although 'f' comes first in the set.
  const Case cases[] = {
      {s.Find(':'), 2},           {s.Find(':', 3), 5},       {s.Find(':', 6), -1},
      {s.Find(':', 8), -1},       {s.Find(':', 100), -1},    {s.Find(':', -4), 2},
      {s.Find("cd"), 3},          {s.Find("cd", 4), -1},     {s.Find("", 8), 8},
      {s.Find("", 9), -1},        {s.Find("zz"), -1},        {s.Find(static_cast<LPCTSTR>(nullptr)), -1},
      {s.ReverseFind(':'), 5},    {s.ReverseFind('x'), -1},  {s.FindOneOf("fe"), 6},
      {s.FindOneOf("xyz"), -1},   {s.FindOneOf(""), -1},     {CString().Find('a'), -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].expected, cases[i].got) << "case " << i;
  }
}

TEST(CString, ExtractionClampsOutOfRangeArguments) {
  const CString s("abcdef");
  struct Case {
    CString got;
    const char* expected;
  };
  // Mid(-3, 2) moves the start to 0 and keeps the count of 2, giving "ab" and not an empty string.
  // Negative counts give "", and counts past the end stop at the last character.
  const Case cases[] = {
      {s.Mid(2), "cdef"},      {s.Mid(2, 2), "cd"},    {s.Mid(4, 10), "ef"},  {s.Mid(6), ""},
      {s.Mid(7, 2), ""},       {s.Mid(-3, 2), "ab"},   {s.Mid(1, -1), ""},    {s.Mid(0), "abcdef"},
      {s.Left(2), "ab"},       {s.Left(0), ""},        {s.Left(-1), ""},      {s.Left(99), "abcdef"},
      {s.Right(2), "ef"},      {s.Right(-2), ""},      {s.Right(99), "abcdef"},
      {s.SpanIncluding("abc"), "abc"}, {s.SpanIncluding("xyz"), ""},
      {s.SpanExcluding("d"), "abc"},   {s.SpanExcluding("xyz"), "abcdef"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_STREQ(cases[i].expected, cases[i].got) << "case " << i;
  }
}

// Collects the tokens until Tokenize sets pos to -1. That call returns an empty string which is no
// token, so pos has to be tested before the result is stored.
std::vector<std::string> Walk(const char* text, const char* delimiters, int start = 0) {
  CString s(text);
  std::vector<std::string> tokens;
  int pos = start;
  // The bound turns a Tokenize that never finishes into a reported failure instead of a hang.
  for (int guard = 0; guard < 100; ++guard) {
    CString token = s.Tokenize(delimiters, pos);
    if (pos == -1) {
      EXPECT_TRUE(token.IsEmpty());
      return tokens;
    }
    tokens.emplace_back(token.GetString());
  }
  ADD_FAILURE() << "Tokenize never reported the end";
  return tokens;
}

TEST(CString, TokenizeSkipsDelimiterRunsAndEndsWithMinusOne) {
  using V = std::vector<std::string>;
  EXPECT_EQ((V{"a", "b", "c"}), Walk("a;b;c", ";"));
  EXPECT_EQ((V{"a", "b"}), Walk(";;a;;b;;", ";"));
  EXPECT_EQ((V{"k1", "v1", "k2"}), Walk("k1=v1; k2", "=; "));
  EXPECT_EQ((V{}), Walk("", ";"));
  EXPECT_EQ((V{}), Walk(";;;", ";"));
  EXPECT_EQ((V{"abc"}), Walk("abc", ";"));
  // The start may lie on a delimiter: index 2 is the ';', which is skipped like a leading one.
  EXPECT_EQ((V{"c"}), Walk("ab;c", ";", 2));
  EXPECT_EQ((V{}), Walk("ab", ";", 5));
  // No delimiters: the rest is one token, and the walk still ends.
  EXPECT_EQ((V{"b;c"}), Walk("a;b;c", "", 2));
}

TEST(CString, TokenizePositionAfterEachToken) {
  CString s("ab,,cd");
  int pos = 0;
  EXPECT_STREQ("ab", s.Tokenize(",", pos));
  // The token ends at the delimiter at index 2, and pos moves one past it.
  EXPECT_EQ(3, pos);
  EXPECT_STREQ("cd", s.Tokenize(",", pos));
  // The second comma, at 3, is skipped and "cd" fills 4 and 5. It ends at the length, 6, and pos
  // still moves one further, to 7, from where the next call reports the end.
  EXPECT_EQ(7, pos);
  EXPECT_STREQ("", s.Tokenize(",", pos));
  EXPECT_EQ(-1, pos);
  // A negative position counts as already finished, so another call after the end does not start
  // over.
  pos = -3;
  EXPECT_STREQ("", s.Tokenize(",", pos));
  EXPECT_EQ(-1, pos);
}

TEST(CString, TrimVariants) {
  struct Case {
    const char* input;
    // The member pointer's type selects the overloads without parameters, those that trim white
    // space.
    CString& (CString::*op)();
    const char* expected;
  };
  const Case cases[] = {
      {"  a b \t\r\n", &CString::Trim, "a b"},
      {"  a b  ", &CString::TrimLeft, "a b  "},
      {"  a b  ", &CString::TrimRight, "  a b"},
      {"   ", &CString::Trim, ""},
      {"", &CString::TrimRight, ""},
  };
  for (const Case& c : cases) {
    CString s(c.input);
    (s.*c.op)();
    EXPECT_STREQ(c.expected, s) << '"' << c.input << '"';
  }
  EXPECT_STREQ("a-b", CString("--a-b--").Trim('-'));
  EXPECT_STREQ("a-b--", CString("--a-b--").TrimLeft('-'));
  EXPECT_STREQ("--a-b", CString("--a-b--").TrimRight('-'));
  EXPECT_STREQ("", CString("----").TrimRight('-'));
  // The argument is a set of characters, not a prefix or suffix: '<' and '[' go in whatever order
  // they stand.
  EXPECT_STREQ("x", CString("<[x]>").Trim("<>[]"));
  EXPECT_STREQ("x]>", CString("<[x]>").TrimLeft("<>[]"));
  // An empty set trims nothing; it does not fall back to white space.
  EXPECT_STREQ(" x ", CString(" x ").Trim(""));
  EXPECT_STREQ("", CString("[]").Trim("[]"));
}

TEST(CString, ReplaceRemoveInsertDelete) {
  CString s("a-b-c");
  EXPECT_EQ(2, s.Replace('-', ':'));
  EXPECT_STREQ("a:b:c", s);
  // Replacing a character by itself reports 0 although two colons are present.
  EXPECT_EQ(0, s.Replace(':', ':'));

  CString t("aaaa");
  EXPECT_EQ(2, t.Replace("aa", "b"));  // non-overlapping, left to right
  EXPECT_STREQ("bb", t);
  CString u("x--y--");
  EXPECT_EQ(2, u.Replace("--", ""));
  EXPECT_STREQ("xy", u);
  // An empty search text matches nowhere, so the string stays as it is.
  EXPECT_EQ(0, u.Replace("", "z"));
  EXPECT_EQ(1, u.Replace("x", "xx"));  // the replacement is not searched again
  EXPECT_STREQ("xxy", u);

  CString r("a b c ");
  EXPECT_EQ(3, r.Remove(' '));
  EXPECT_STREQ("abc", r);

  CString i("ac");
  // Insert returns the new length. Index 99 appends and -5 inserts at the front, so "ac" grows to
  // "abc", "abcde" and ">abcde".
  EXPECT_EQ(3, i.Insert(1, 'b'));
  EXPECT_EQ(5, i.Insert(99, "de"));
  EXPECT_EQ(6, i.Insert(-5, '>'));
  EXPECT_STREQ(">abcde", i);
  // The source is "cde", the tail of the string being changed. It must survive the move or
  // reallocation that makes room for it.
  EXPECT_EQ(9, i.Insert(1, i.GetString() + 3));  // text from the string itself
  EXPECT_STREQ(">cdeabcde", i);

  CString d("abcdef");
  // Delete returns the length that remains. A count past the end is cut, an index past the end
  // removes nothing, and index -1 acts as 0, which turns "ad" into "d".
  EXPECT_EQ(4, d.Delete(1, 2));
  EXPECT_STREQ("adef", d);
  EXPECT_EQ(2, d.Delete(2, 99));
  EXPECT_STREQ("ad", d);
  EXPECT_EQ(2, d.Delete(5));
  EXPECT_EQ(2, d.Delete(0, 0));
  EXPECT_EQ(1, d.Delete(-1));
  EXPECT_STREQ("d", d);
}

TEST(CString, CaseAndReverse) {
  CString s("Ad Hoc 11n");
  // The Make methods change the string in place, so each call works on a temporary copy and s
  // keeps its mixed case.
  EXPECT_STREQ("AD HOC 11N", CString(s).MakeUpper());
  EXPECT_STREQ("ad hoc 11n", CString(s).MakeLower());
  EXPECT_STREQ("n11 coH dA", CString(s).MakeReverse());
}

TEST(CString, GetBufferAndReleaseBuffer) {
  CString s("abc");
  // Room for 16 characters. After writing through the pointer, ReleaseBuffer must run before the
  // length is read, because the string cannot see the write.
  char* p = s.GetBuffer(16);
  std::strcpy(p, "a longer text");
  s.ReleaseBuffer();  // -1: measure up to the NUL
  EXPECT_EQ(13, s.GetLength());
  EXPECT_STREQ("a longer text", s);

  p = s.GetBuffer(4);  // never shrinks the content
  EXPECT_EQ(0, std::strcmp(p, "a longer text"));
  s.ReleaseBuffer(8);
  EXPECT_STREQ("a longer", s);
  s.ReleaseBuffer(99);  // cannot be longer than the buffer
  EXPECT_STREQ("a longer", s);

  // Cuts the text to "a l" and terminates it there; ReleaseBuffer then measures three characters
  // and finds "x l".
  p = s.GetBufferSetLength(3);
  p[0] = 'x';
  s.ReleaseBuffer();
  EXPECT_STREQ("x l", s);

  CString empty;
  p = empty.GetBuffer(260);
  // The buffer holds one byte more than asked for, the terminator, so clearing 261 bytes stays
  // inside it.
  std::memset(p, 0, 261);
  std::strcpy(p, "C:\\path");
  empty.ReleaseBuffer(-1);
  EXPECT_STREQ("C:\\path", empty);
}

}  // namespace
