// hostkit's FlatMap against std::unordered_map, under the patterns a host
// meets: handles from one heap region (many keys with the same low bits and
// long runs of neighbours), sub-menu ids, and values that come and go.
#include "hostkit/flat_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

template <typename Key>
std::map<Key, int> Contents(const hostkit::FlatMap<Key, int>& map) {
  std::map<Key, int> contents;
  map.ForEach([&](Key key, int value) { contents[key] = value; });
  return contents;
}

template <typename Key, typename MakeKey>
void AgreesWithUnorderedMap(MakeKey makeKey, int keyRange) {
  hostkit::FlatMap<Key, int> map;
  std::unordered_map<Key, int> expected;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, keyRange - 1);
  for (int step = 0; step < 20000; ++step) {
    const Key key = makeKey(pick(random));
    switch (random() % 4) {
      case 0:
      case 1: {
        auto [stored, added] = map.Insert(key, step);
        auto [reference, referenceAdded] = expected.try_emplace(key, step);
        ASSERT_EQ(added, referenceAdded) << "step " << step;
        ASSERT_EQ(*stored, reference->second) << "step " << step;
        break;
      }
      case 2:
        ASSERT_EQ(map.Erase(key), expected.erase(key) == 1) << "step " << step;
        break;
      default: {
        const int* found = map.Find(key);
        auto reference = expected.find(key);
        ASSERT_EQ(found != nullptr, reference != expected.end()) << "step " << step;
        if (found != nullptr) ASSERT_EQ(*found, reference->second) << "step " << step;
      }
    }
    ASSERT_EQ(map.Size(), expected.size()) << "step " << step;
  }
  // Every survivor is still reachable after all the shifting back.
  for (const auto& [key, value] : expected) {
    const int* found = map.Find(key);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, value);
  }
  EXPECT_EQ(Contents(map), (std::map<Key, int>(expected.begin(), expected.end())));
}

TEST(FlatMapTest, AgreesWithUnorderedMapOnHandlesAndIds) {
  // Handles 48 bytes apart in one region, and a second region whose keys
  // fold onto the same slots.
  static char region[2][1 << 16];
  AgreesWithUnorderedMap<const void*>(
      [](int i) -> const void* { return &region[i % 2][(i / 2) * 48 % sizeof region[0]]; }, 2000);
  // Sub-menu ids: the fixed ones, 2000 upward, and the separator 0.
  AgreesWithUnorderedMap<int32_t>([](int i) { return i < 8 ? i * 1000 - 3000 : 2000 + i; }, 3000);
}

TEST(FlatMapTest, EraseIfKeepsWhatThePredicateRefusesAndClearKeepsWorking) {
  hostkit::FlatMap<int32_t, int> map;
  for (int32_t id = 0; id < 100; ++id) map.Insert(id, id % 3);
  EXPECT_FALSE(map.EraseIf(7, [](int value) { return value == 0; }));
  EXPECT_NE(map.Find(7), nullptr);
  EXPECT_TRUE(map.EraseIf(9, [](int value) { return value == 0; }));
  EXPECT_EQ(map.Find(9), nullptr);
  EXPECT_FALSE(map.EraseIf(1000, [](int) { return true; }));

  map.Clear();
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(map.Find(7), nullptr);
  EXPECT_TRUE(map.Insert(7, 70).second);
  EXPECT_EQ(*map.Find(7), 70);
}

}  // namespace
