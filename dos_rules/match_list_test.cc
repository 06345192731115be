#include "dos_rules/match_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dos_rules/dos_name.h"
#include "dos_rules/stamp_key.h"

namespace tovrel {
namespace {

// What the driver picks from a search that hands out every match in name
// order: the last one at least as new as all before it.
std::string DriverPick(MatchList* list) {
  std::string newest;
  StampKey newest_key;
  while (const MatchEntry* e = list->Next()) {
    StampKey key = MakeStampKey(e->stamp.date, e->stamp.time);
    if (AtLeastAsNew(key, newest_key)) {
      newest = e->name;
      newest_key = key;
    }
  }
  return newest;
}

// A list that keeps only the newest must leave the driver the same pick as
// the whole sorted list, whatever order the directory gives: ties on the
// stamp key (times within one two-second step, names in twin cases) are
// where the two could part.
TEST(MatchListTest, NewestOnlyPicksAsTheWholeList) {
  const char* names[] = {"A.TXT", "a.txt", "B.TXT",    "b",  "B",
                         "Z.1",   "z.1",   "\xe9.TXT", "AB", "A"};
  const PackedTime stamps[] = {
      {0x5821, 0x5000}, {0x5821, 0x5001}, {0x5822, 0x0000}, {0x5821, 0x5000}};
  std::mt19937 random(1);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::pair<std::string, PackedTime>> entries;
    for (const char* name : names) {
      if (random() % 2) entries.push_back({name, stamps[random() % 4]});
    }
    if (entries.empty()) continue;
    std::shuffle(entries.begin(), entries.end(), random);
    MatchList all, newest(true);
    for (const auto& [name, stamp] : entries) {
      all.Add(name, stamp);
      newest.Add(name, stamp);
    }
    all.Sort();
    newest.Sort();
    ASSERT_EQ(DriverPick(&newest), DriverPick(&all)) << round;
  }
}

// The list hands its matches out in the search order that DosNameLess
// gives, whatever order they came in: a name before those it begins, case
// twins in byte order, a name of 12 characters, bytes above 127.
TEST(MatchListTest, SortsInSearchOrder) {
  std::vector<std::string> names = {
      "b.txt",        "A.TXT",       "a.txt",    "_X",  "Z",   "\xe9",
      "AB",           "a",           "A.B",      "A",   "{",   "ABCDEFGH.IJK",
      "abcdefgh.ijk", "ABCDEFGH.IJ", "ABCDEFGH", "A.b", "a.B", "\351A"};
  std::vector<std::string> want = names;
  std::sort(want.begin(), want.end(), DosNameLess);
  std::mt19937 random(1);
  for (int round = 0; round < 50; ++round) {
    std::shuffle(names.begin(), names.end(), random);
    MatchList list;
    for (const std::string& name : names) list.Add(name);
    list.Sort();
    std::vector<std::string> got;
    while (const MatchEntry* e = list.Next()) got.push_back(e->name);
    ASSERT_EQ(got, want) << round;
  }
}

}  // namespace
}  // namespace tovrel
