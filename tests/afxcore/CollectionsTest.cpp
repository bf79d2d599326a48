/*
 * Checks the array and map classes: the typed arrays, CArray with a record type, and CMap. Reads
 * and writes outside an array are tolerated in some calls and fatal in others, and the tests fix
 * which is which. Most array steps build on the contents left by the step before, so a changed
 * line alters the expectations below it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/afxcore/AfxCore.h"

namespace {

// Renders the elements as "10,20,", so one comparison covers size, order and values.
template <class A>
std::string Dump(const A& a) {
  std::string out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out += std::to_string(a.GetAt(i)) + ",";
  return out;
}

TEST(CArray, AddInsertRemoveAndGrowth) {
  CDWordArray a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(-1, a.GetUpperBound());
  EXPECT_EQ(0, a.Add(10));
  EXPECT_EQ(1, a.Add(30));
  a.InsertAt(1, 20);
  EXPECT_EQ("10,20,30,", Dump(a));
  a.InsertAt(0, 5, 2);
  EXPECT_EQ("5,5,10,20,30,", Dump(a));
  // Five elements and index 7: slots 5 and 6 become zero, 99 lands at 7 and the size is 8.
  a.InsertAt(7, 99);  // past the end: zero-filled up to the index
  EXPECT_EQ("5,5,10,20,30,0,0,99,", Dump(a));
  a.RemoveAt(0, 2);
  EXPECT_EQ("10,20,30,0,0,99,", Dump(a));
  // 4 + 5 runs past the six elements, and the whole request is dropped instead of being cut to the
  // two that exist.
  a.RemoveAt(4, 5);  // not inside the array: nothing removed
  EXPECT_EQ(6, a.GetCount());
  a.RemoveAt(3, 3);
  EXPECT_EQ("10,20,30,", Dump(a));
  EXPECT_EQ(2, a.GetUpperBound());

  a.SetSize(5);
  EXPECT_EQ("10,20,30,0,0,", Dump(a));
  a.SetSize(2, 16);
  EXPECT_EQ("10,20,", Dump(a));
  // Unlike SetAt below, this grows the array: index 4 makes five elements, with zeros at 2 and 3.
  a.SetAtGrow(4, 7);
  EXPECT_EQ("10,20,0,0,7,", Dump(a));
  a.SetAt(9, 1);  // outside: ignored
  EXPECT_EQ(0u, a.GetAt(9));
  a.ElementAt(0) = 11;
  a[1] += 1;
  EXPECT_EQ("11,21,0,0,7,", Dump(a));
  a.RemoveAll();
  EXPECT_EQ(0, a.GetSize());
  EXPECT_EQ(nullptr, a.GetData());
}

TEST(CArray, InsertingAnElementOfTheSameArray) {
  CUIntArray a;
  for (UINT v : {1u, 2u, 3u}) a.Add(v);
  a.InsertAt(0, a[2], 3);  // the value is read before the array moves
  EXPECT_EQ("3,3,3,1,2,3,", Dump(a));
}

TEST(CArray, CopyAppendAndInsertArray) {
  CByteArray a, b;
  a.Add(1);
  a.Add(2);
  b.Add(9);
  EXPECT_EQ(2, a.Append(b));
  EXPECT_EQ("1,2,9,", Dump(a));
  // Append returns the index of the first element added, here the old size 3. The source is the
  // array itself, so its size has to be taken before it grows.
  EXPECT_EQ(3, a.Append(a));
  EXPECT_EQ("1,2,9,1,2,9,", Dump(a));
  b.Copy(a);
  EXPECT_EQ("1,2,9,1,2,9,", Dump(b));
  CByteArray c;
  c.Add(7);
  b.InsertAt(1, &c);
  EXPECT_EQ("1,7,2,9,1,2,9,", Dump(b));
}

TEST(CArray, TemplateWithRecords) {
  struct Record {
    int id;
    CString name;
  };
  CArray<Record, const Record&> records;
  records.SetSize(2);
  EXPECT_EQ(0, records[1].id);  // value-initialised
  records[1] = {7, "seven"};
  records.InsertAt(0, Record{1, "one"});
  EXPECT_STREQ("seven", records[2].name);
  // Reading past the end yields a default record, so its name is an empty string.
  EXPECT_STREQ("", records.GetAt(5).name);
}

TEST(CStringArray, HoldsStrings) {
  CStringArray a;
  a.Add("first");
  a.Add(CString("second"));
  a.InsertAt(1, "middle");
  a.SetAt(2, "last");
  ASSERT_EQ(3, a.GetCount());
  EXPECT_STREQ("first", a[0]);
  EXPECT_STREQ("middle", a.GetAt(1));
  EXPECT_STREQ("last", a.ElementAt(2));
  CStringArray b;
  b.Copy(a);
  b[0] = "changed";
  // Copy duplicates the elements; changing b leaves a alone.
  EXPECT_STREQ("first", a[0]);
}

TEST(CPtrArray, HoldsPointers) {
  int x = 1, y = 2;
  CPtrArray a;
  a.Add(&x);
  a.Add(&y);
  EXPECT_EQ(&y, a[1]);
  a.RemoveAt(0);
  EXPECT_EQ(&y, a[0]);
  CWordArray w;
  w.Add(0xFFFF);
  EXPECT_EQ(0xFFFF, w[0]);
}

TEST(CArrayDeathTest, ReferenceToAMissingElementStops) {
  CDWordArray a;
  // ElementAt hands out a reference and has no element to refer to, so it ends the process where
  // GetAt would return a default. EXPECT_DEATH runs the call in a child process and matches the
  // message.
  EXPECT_DEATH(a.ElementAt(3), "does not exist");
}

TEST(CMap, LookupSetRemoveAndIterate) {
  CMap<int, int, CString, LPCTSTR> map;
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(nullptr, map.GetStartPosition());
  map.SetAt(3, "three");
  // operator[] creates the missing key and then assigns to it.
  map[1] = "one";
  map.SetAt(2, "two");
  // A second SetAt on a key replaces the value, so the count stays 3.
  map.SetAt(3, "THREE");
  EXPECT_EQ(3, map.GetCount());

  CString value;
  EXPECT_TRUE(map.Lookup(3, value));
  EXPECT_STREQ("THREE", value);
  EXPECT_FALSE(map.Lookup(9, value));
  EXPECT_STREQ("THREE", value);  // untouched on a miss

  std::string seen;
  POSITION pos = map.GetStartPosition();
  while (pos != nullptr) {
    int key = 0;
    map.GetNextAssoc(pos, key, value);
    seen += std::to_string(key) + "=" + value.GetString() + ";";
  }
  // The keys went in as 3, 1, 2 and come out ascending.
  EXPECT_EQ("1=one;2=two;3=THREE;", seen);

  EXPECT_TRUE(map.RemoveKey(2));
  EXPECT_FALSE(map.RemoveKey(2));
  EXPECT_EQ(2, map.GetSize());
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
}

TEST(CMap, RemovingTheVisitedKeyDuringIteration) {
  CMap<int, int, int, int> map;
  for (int i = 0; i < 5; ++i) map[i] = i * 10;
  POSITION pos = map.GetStartPosition();
  int visited = 0;
  while (pos != nullptr) {
    int key = 0, value = 0;
    map.GetNextAssoc(pos, key, value);
    // GetNextAssoc has already moved pos to the following entry, so removing the key just returned
    // does not disturb the walk. Keys 0, 2 and 4 go; all five are visited.
    if (key % 2 == 0) map.RemoveKey(key);
    ++visited;
  }
  EXPECT_EQ(5, visited);
  EXPECT_EQ(2, map.GetCount());
}

}  // namespace
