/*
 * Checks how the learner's records are packed into stored integers and how WordMemory keeps them
 * per word in a key-value store. The codec tests cover the round trip and the values that must be
 * refused. The memory tests write answers through note_answer and note_seen, then read them back
 * by record and by the totals, beside keys that belong to others. They also cover words that leave
 * a set or change their number, and a store that is closed and opened again from its file.
 */
#include "memory/word_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scratch_folder.h"
#include "engine/store/file_store.h"
#include "engine/store/key_value_store.h"
#include "rating/rating_reminder.h"
#include "state/catalogue.h"
#include "support/table_words.h"

namespace bw::memory {
namespace {

namespace fs = std::filesystem;
constexpr Day kDay0 = 20454;  // 2026-01-01

// The answers are 40 days apart and missed at i = 3 and i = 8, so the step climbs to 4 at most,
// where the interval is 16 days. Each answer therefore comes when the word is due, and each right
// one moves the step.
TEST(WordRecordCodec, EveryRecordTheAppCanReachReadsBackTheSame) {
  std::vector<WordRecord> records;
  WordRecord r;
  r.seen = true;
  records.push_back(r);
  for (int i = 0; i < 12; ++i) {
    r = after_answer(r, kDay0 + 40 * i, i % 5 != 3);
    records.push_back(r);
  }
  // A record at the limits of the format, which the loop above does not reach. The due day is the
  // largest offset from kFirstDay that fits in 17 bits, so a field that spilled into its neighbour
  // would show up here.
  WordRecord far;
  far.answered = true;
  far.step = kTopStep;
  far.streak = 3;
  far.due = kFirstDay + (1 << 17) - 1;
  far.answers = kMaxCount;
  far.misses = kMaxCount;
  records.push_back(far);
  for (const WordRecord& record : records) {
    const StoredRecord stored = encode_record(record);
    // A schedule of 0 with counts of 0 means no record, so even a word that was only seen must be
    // stored as something above 0.
    EXPECT_GT(stored.schedule, 0);
    EXPECT_EQ(decode_record(stored), record);
  }
}

// The cases build the packed form by hand. In the schedule value the day offset fills the low 17
// bits, the step starts at bit 17, the streak at bit 20, and bits 22 and 23 mark seen and
// answered. The counts value holds the answers in its low half and the misses from bit 16. A
// streak of 2 on step 1, for example, fits its bits but contradicts the step, so the whole record
// is refused.
TEST(WordRecordCodec, ValuesThisVersionCannotHaveWrittenAreDropped) {
  const StoredRecord good = encode_record(after_answer(WordRecord{}, kDay0, true));
  const std::int32_t answered = 1 << 23;
  const struct {
    const char* what;
    StoredRecord stored;
  } cases[] = {
      {"no record", {0, 0}},
      {"a negative value", {-5, 0}},
      {"a bit outside the format", {good.schedule | (1 << 27), good.counts}},
      {"a streak longer than the rungs climbed", {answered | (1 << 17) | (2 << 20) | 1, 2}},
      {"more misses than answers", {good.schedule, 1 | (2 << 16)}},
      {"negative counts", {good.schedule, -1}},
      {"a date for a word never answered", {(1 << 22) | 40, 0}},
      {"answers for a word never answered", {1 << 22, 3}},
  };
  for (const auto& c : cases) EXPECT_FALSE(decode_record(c.stored).has_value()) << c.what;
  // The untouched record must still decode, which shows that the cases derived from it fail
  // because of the altered value.
  EXPECT_TRUE(decode_record(good).has_value());
}

TEST(WordMemory, AnswersAndLearningAreKeptPerWordBesideTheReminder) {
  engine::MemoryStore store;
  store.store_int(kRunCounterKey, 14);
  store.store_int(kRateRemindKey, 1);
  const testing::TableWords numbered;
  WordMemory memory(store, numbered);
  memory.note_seen("easy", 3);
  memory.note_answer("bones", 22, kDay0, true);
  memory.note_answer("bones", 22, kDay0 + 1, true);
  memory.note_answer("bones", 2, kDay0, false);

  EXPECT_TRUE(memory.record("easy", 3).seen);
  EXPECT_FALSE(memory.record("easy", 3).answered);
  EXPECT_EQ(memory.record("bones", 22).due, kDay0 + 4);
  EXPECT_EQ(memory.known_in("bones"), 1);
  // Only bones 2, missed on kDay0, is due now; bones 22 was answered right twice and joins it on
  // kDay0 + 4.
  EXPECT_EQ(memory.due_count(kDay0 + 1), 1);
  EXPECT_EQ(memory.due_count(kDay0 + 4), 2);
  EXPECT_FALSE(memory.has_record("easy", 4));
  EXPECT_EQ(store.stored_int(kRunCounterKey, 0), 14);
  EXPECT_EQ(store.stored_int(kRateRemindKey, 0), 1);
  // The five are one schedule for the seen word, plus a schedule and a count for each of the two
  // answered words.
  EXPECT_EQ(store.entries().size(), 2u + 5u) << "the seen word has no counts yet";
}

// The damaged value sets bits outside the format. The counts stored for easy 2 are still intact,
// but the word reads as blank because the two values are accepted or dropped together. The reset
// must tell its own keys from those that start with memory2, which share the leading letters.
TEST(WordMemory, ADamagedRecordIsDroppedAloneAndALaterVersionIsLeftAsItIs) {
  engine::MemoryStore store;
  const testing::TableWords numbered;
  WordMemory memory(store, numbered);
  memory.note_answer("easy", 1, kDay0, true);
  memory.note_answer("easy", 2, kDay0, true);
  store.store_int(schedule_key("easy", 2), 0x7F000000);  // damaged
  store.store_int("memory2.easy.1", 123456);             // a later version's record

  EXPECT_EQ(memory.record("easy", 1).step, 1);
  EXPECT_EQ(memory.record("easy", 2), WordRecord{});
  memory.note_answer("easy", 2, kDay0 + 3, false);
  EXPECT_EQ(memory.record("easy", 2).misses, 1) << "answered again: a new record";
  memory.note_answer("easy", 1, kDay0 + 1, true);
  memory.reset();
  EXPECT_EQ(store.stored_int("memory2.easy.1", 0), 123456);
  EXPECT_EQ(memory.record("easy", 1), WordRecord{});
  EXPECT_EQ(memory.due_count(kDay0 + 100), 0);
}

// Of the three numbers only the first is inside the set. All three words become known and due in
// the same way, so a total of 1 shows that the totals stop at the set's count. The reset stops
// there too.
TEST(WordMemory, ARecordOfAWordTakenOutOfItsSetIsKeptAndCountsNowhere) {
  // A word taken out of a set leaves its record under a number past the set's count.
  engine::MemoryStore store;
  const testing::TableWords numbered;
  WordMemory memory(store, numbered);
  const std::int32_t count = word_count_of("endocrine").value_or(0);
  ASSERT_GT(count, 0);
  for (const std::int32_t n : {count, count + 1, count + 4}) {
    memory.note_answer("endocrine", n, kDay0, true);
    memory.note_answer("endocrine", n, kDay0 + 1, true);
  }
  EXPECT_EQ(memory.known_in("endocrine"), 1);
  EXPECT_EQ(memory.due_count(kDay0 + 100), 1);
  memory.reset();
  EXPECT_EQ(memory.known_in("endocrine"), 0);
  EXPECT_EQ(memory.due_count(kDay0 + 100), 0);
  EXPECT_TRUE(memory.has_record("endocrine", count + 1))
      << "left as it is, should the word come back";
}

// Callers pass a word's present number, while the keys use its id, which equals the number when
// the table gives none. In the second table the numbers 1 to 6 stand for the ids 2, 3, 4, 5, 7 and
// 9.
TEST(WordMemory, ARecordFollowsItsWordWhenTheTableIsReordered) {
  // The glands as they first shipped, ten words numbered in order, and after the salivary
  // glands, the heart, the kidneys and the testes left the set: the six that stayed keep
  // their first numbers as ids.
  testing::TableWords before;
  before.set_table("endocrine", R"({"set": "endocrine", "words": [
      {"word": "salivary glands"}, {"word": "pituitary gland"}, {"word": "pineal gland"},
      {"word": "thyroid gland"}, {"word": "thymus"}, {"word": "heart"},
      {"word": "adrenal glands"}, {"word": "kidneys"}, {"word": "pancreas"},
      {"word": "testes"}]})");
  testing::TableWords after;
  after.set_table("endocrine", R"({"set": "endocrine", "words": [
      {"word": "pituitary gland", "id": 2}, {"word": "pineal gland", "id": 3},
      {"word": "thyroid gland", "id": 4}, {"word": "thymus", "id": 5},
      {"word": "adrenal glands", "id": 7}, {"word": "pancreas", "id": 9}]})");
  engine::MemoryStore store;
  {
    WordMemory memory(store, before);
    memory.note_answer("endocrine", 2, kDay0, true);  // pituitary: known, due in 3 days
    memory.note_answer("endocrine", 2, kDay0 + 1, true);
    memory.note_answer("endocrine", 3, kDay0, false);  // pineal: missed, due tomorrow
    memory.note_seen("endocrine", 9);                  // pancreas: met in learning
    for (const std::int32_t gone : {1, 6, 8, 10}) {    // known, and now out of the set
      memory.note_answer("endocrine", gone, kDay0, true);
      memory.note_answer("endocrine", gone, kDay0 + 1, true);
    }
  }
  // Only the store carries over from the first WordMemory; this one reads the same keys through
  // the new table. Number 1 must now find id 2, not the record left under id 1.
  WordMemory memory(store, after);
  const WordRecord pituitary = memory.record("endocrine", 1);
  EXPECT_TRUE(is_known(pituitary));
  EXPECT_EQ(pituitary.answers, 2);
  const WordRecord pineal = memory.record("endocrine", 2);
  EXPECT_EQ(pineal.misses, 1);
  EXPECT_EQ(pineal.due, kDay0 + 1);
  // Number 6 is now the pancreas with id 9. The heart's record under id 6 is answered, so a lookup
  // by number would fail the next check.
  EXPECT_TRUE(memory.record("endocrine", 6).seen);
  EXPECT_FALSE(memory.record("endocrine", 6).answered);
  for (const std::int32_t untouched : {3, 4, 5}) {
    EXPECT_FALSE(memory.has_record("endocrine", untouched)) << "word " << untouched;
  }
  // The four words gone are counted nowhere: only the pituitary is known, only the
  // pituitary and the pineal are due.
  EXPECT_EQ(memory.known_in("endocrine"), 1);
  EXPECT_EQ(memory.due_count(kDay0 + 100), 2);

  // A new answer lands on the word's own id, whatever its number now.
  memory.note_answer("endocrine", 5, kDay0, false);
  // Number 5 is now the adrenal glands with id 7. Id 5 belongs to the thymus, which was never
  // answered, so its key must stay empty.
  EXPECT_EQ(store.stored_int(schedule_key("endocrine", 7), 0),
            encode_record(memory.record("endocrine", 5)).schedule);
  EXPECT_EQ(store.stored_int(schedule_key("endocrine", 5), 0), 0);
}

// The folder is cleared before the test as well as after it, so files left by an interrupted run
// cannot leak in.
class WordMemoryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = bw::testing::scratch_folder_of_test("memory");
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The store's log callback captures this fixture, so a store must not outlive it. The stores
  // opened in the test body are locals and end first.
  engine::FileStore open(engine::FileStore::Writes writes = engine::FileStore::Writes::at_once) {
    return engine::FileStore(
        folder_, [this](const std::string& l) { log_.push_back(l); }, writes);
  }
  fs::path folder_;
  std::vector<std::string> log_;
};

TEST_F(WordMemoryFile, ATodaysStoreLoadsAndRecordsSurviveARelaunch) {
  fs::create_directories(folder_);
  // The store as the app wrote it before it kept any records.
  std::ofstream(folder_ / engine::FileStore::file_name)
      << R"({"Run_Counter": 3, "rate_remind": 0})";
  {
    engine::FileStore store = open(engine::FileStore::Writes::behind);
    const testing::TableWords numbered;
    WordMemory memory(store, numbered);
    EXPECT_EQ(memory.due_count(kDay0), 0);
    memory.note_answer("muscles", 30, kDay0, false);
    memory.note_answer("easy", 26, kDay0, true);
    // The inner scope stands for the first launch. Its answers must be in the file before the
    // second store opens it, hence the flush.
    store.flush();
  }
  engine::FileStore store = open();
  const testing::TableWords numbered;
  WordMemory memory(store, numbered);
  EXPECT_EQ(memory.record("muscles", 30).misses, 1);
  EXPECT_EQ(memory.record("easy", 26).due, kDay0 + 1);
  EXPECT_EQ(store.stored_int("Run_Counter", 0), 3);
  // Neither the older file without records nor the reopened one may cause a log line.
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace bw::memory
