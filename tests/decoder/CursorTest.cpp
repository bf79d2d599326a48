// The bounded readers the decoder, the Native Wifi layer and the simulated service share.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ndis/BssidListCursor.h"
#include "platform/ndis/ByteReader.h"
#include "platform/ndis/ElementCursor.h"
#include "tests/decoder/BssRecordBuilder.h"
#include "tests/decoder/ExactBytes.h"

namespace {

TEST(ByteReader, ReadsOnlyWhatFits) {
  const std::vector<BYTE> bytes = {0x01, 0x02, 0x03, 0x04, 0x05};
  const ExactBytes exact(bytes);
  const ByteReader r(exact.span());
  WORD w = 0;
  DWORD d = 0;
  BYTE b = 0;
  EXPECT_TRUE(r.le16(0, w));
  EXPECT_EQ(w, 0x0201);
  EXPECT_TRUE(r.be16(3, w));
  EXPECT_EQ(w, 0x0405);
  EXPECT_TRUE(r.le32(1, d));
  EXPECT_EQ(d, 0x05040302u);
  // le16 at 4 needs bytes 4 and 5, and le32 at 2 needs bytes 2 to 5: one more than the five bytes
  // hold.
  EXPECT_FALSE(r.le16(4, w));
  EXPECT_FALSE(r.le32(2, d));
  EXPECT_FALSE(r.u8(5, b));
  // Offset + size would wrap to 1 here and look in range, so the check can't rest on that sum.
  EXPECT_FALSE(r.has(static_cast<std::size_t>(-1), 2));  // no wrap-around
  EXPECT_FALSE(r.has(2, static_cast<std::size_t>(-1)));
  // The first byte equals byte 4 but the second lies past the end; a part match counts as none.
  const BYTE tail[] = {0x05, 0x06};
  EXPECT_FALSE(r.matches(4, tail));
}

TEST(ElementCursor, HandsOutWholeElementsOnly) {
  struct Case {
    const char* name;
    std::vector<BYTE> area;
    std::vector<BYTE> ids;  // the elements handed out, in order
    std::size_t stopsAt;    // offset where the walk ends
  };
  const Case cases[] = {
      {"empty", {}, {}, 0},
      {"one byte", {0x00}, {}, 0},
      {"three elements", {0x00, 0x01, 'a', 0x01, 0x00, 0x03, 0x01, 0x06}, {0x00, 0x01, 0x03}, 8},
      {"length past the end", {0x00, 0x01, 'a', 0xDD, 0x05, 0x00, 0x50}, {0x00}, 3},
      {"header cut", {0x00, 0x01, 'a', 0xDD}, {0x00}, 3},
      {"exactly to the end", {0x30, 0x02, 0x01, 0x00}, {0x30}, 4},
  };
  for (const Case& c : cases) {
    const ExactBytes exact(c.area);
    ElementCursor cursor(exact.span());
    std::vector<BYTE> ids;
    InformationElement ie;
    // A refused element leaves the offset at its own header. In "length past the end" the first
    // element takes bytes 0 to 2, then 0xDD claims 5 bytes where 2 remain, so the walk stops at 3.
    while (cursor.next(ie)) {
      ids.push_back(ie.id);
      EXPECT_EQ(ie.data.size(), ie.length) << c.name;
    }
    EXPECT_EQ(ids, c.ids) << c.name;
    EXPECT_EQ(cursor.offset(), c.stopsAt) << c.name;
  }
}

TEST(ElementCursor, FindsAnElementById) {
  const std::vector<BYTE> area = {0x00, 0x00, 0x01, 0x01, 0x82, 0x30, 0x01, 0x07, 0x30, 0x01, 0x08};
  ElementCursor cursor(area);
  InformationElement ie;
  // find goes on from where the cursor stands and passes over the zero-length element in front.
  // The two hits lie at offsets 5 and 8, and the third call has nothing left to search.
  ASSERT_TRUE(cursor.find(0x30, ie));
  EXPECT_EQ(ie.data[0], 0x07);
  ASSERT_TRUE(cursor.find(0x30, ie));  // the next one
  EXPECT_EQ(ie.data[0], 0x08);
  EXPECT_FALSE(cursor.find(0x30, ie));
}

TEST(BssidListCursor, StopsAtTheCountAndAtRecordsThatDoNotFit) {
  BssRecordFields fields;
  fields.elements = {0x00, 0x01, 'a'};
  const std::vector<BYTE> r = BuildBssRecord(fields);
  // The size leaves no slack after the third record, so a larger Length there points outside the
  // block.
  const std::vector<BYTE> list = BuildBssList({r, r, r}, 4 + 3 * r.size());

  struct Case {
    const char* name;
    std::vector<BYTE> block;
    ULONG handedOut;
  };
  std::vector<BYTE> countHigh = list;
  countHigh[0] = 9;  // claims 9, holds 3
  std::vector<BYTE> countLow = list;
  countLow[0] = 2;
  std::vector<BYTE> lengthPastEnd = list;
  lengthPastEnd[4 + 2 * r.size()] = 0xFF;  // third record's Length 0x..FF
  std::vector<BYTE> lengthZero = list;
  // Taken at its word, a Length of 0 would leave the offset where it is and hand out the same
  // record for ever. The walk ends there instead, so the sound third record isn't reached either
  // and only 1 is handed out.
  for (int i = 0; i < 4; ++i) lengthZero[4 + r.size() + i] = 0;  // second record's Length 0
  std::vector<BYTE> lengthTwo = lengthZero;
  lengthTwo[4 + r.size()] = 2;  // shorter than its own Length field
  const Case cases[] = {
      {"well formed", list, 3},
      {"count higher than the records", countHigh, 3},
      {"count lower", countLow, 2},
      {"a Length past the block", lengthPastEnd, 2},
      {"a Length of 0 cannot loop", lengthZero, 1},
      {"a Length below its own field", lengthTwo, 1},
      {"no room for the count", {0x01, 0x00}, 0},
  };
  for (const Case& c : cases) {
    const ExactBytes exact(c.block);
    BssidListCursor cursor(exact.span());
    std::span<const BYTE> record;
    ULONG n = 0;
    // The count is only an upper limit: 9 gives the 3 records present, 2 stops before the third.
    while (cursor.next(record)) {
      ++n;
      EXPECT_LE(cursor.offset(), c.block.size()) << c.name;
    }
    EXPECT_EQ(n, c.handedOut) << c.name;
  }
}

}  // namespace
