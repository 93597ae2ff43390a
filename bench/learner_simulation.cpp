// A simulated learner over 30 days, one session a day: once with the review sessions, once
// with the random quizzes only, answering as many questions each day as the review took.
// Prints the words known by day 30 (the app's rule: right first time at the last two due
// reviews) and the questions taken, and exits non-zero unless the review reaches the
// quizzes' known count in at most half their questions.
//
// The learner: each word is known at the start with probability --known (0.3). A word the
// learner knows is recalled t days after it was last met with probability exp(-t / S), S
// being 10 days for what was known at the start; each recall on a later day multiplies S by
// 3, on the same day by 1.2. A word not recalled is guessed among the answers shown; after a
// miss the right answer is shown, and the word is learnt (S = 2 days) with probability 0.6.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/run/random_range.h"
#include "engine/store/key_value_store.h"
#include "memory/review_session.h"
#include "memory/word_memory.h"
#include "platform/random.h"
#include "platform/words.h"
#include "quiz/word_pool.h"
#include "state/catalogue.h"

namespace {

using bw::memory::Day;

constexpr int kDays = 30;
constexpr Day kFirstDay = 20454;

// The simulation needs no written words: records are kept under the word numbers.
class Numbered final : public bw::platform::Words {
 public:
  std::string written_word(const std::string&, std::int32_t word_no) const override {
    return "word " + std::to_string(word_no);
  }
  bool related(const std::string&, std::int32_t, std::int32_t) const override { return false; }
  std::int32_t word_id(const std::string&, std::int32_t word_no) const override { return word_no; }
};

class Seeded final : public bw::platform::Random {
 public:
  explicit Seeded(std::uint32_t seed) : generator(seed) {}
  std::int32_t random_range(std::int32_t min, std::int32_t max) override {
    return bw::engine::random_range(generator, min, max);
  }
  double chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(generator); }
  std::mt19937 generator;
};

struct Trace {
  bool known = false;
  double stability = 1;
  Day last_met = 0;
};

class Learner {
 public:
  Learner(double known_at_start, std::uint32_t seed) : random_(seed) {
    for (const bw::SetInfo& set : bw::catalogue_sets) {
      for (std::int32_t n = 1; n <= *bw::word_count_of(set.name); ++n) {
        Trace& trace = traces_[key(std::string(set.name), n)];
        trace.known = random_.chance() < known_at_start;
        trace.stability = 10;  // what a learner already knows lasts
      }
    }
  }

  // The first answer to a question with `answers` places: right or not.
  bool answer(const std::string& set, std::int32_t word, int answers, Day today) {
    Trace& trace = traces_[key(set, word)];
    const double since = trace.last_met == 0 ? 0.0 : static_cast<double>(today - trace.last_met);
    const bool recalled = trace.known && random_.chance() < std::exp(-since / trace.stability);
    trace.last_met = today;
    if (recalled) {
      trace.stability *= since >= 1 ? 3.0 : 1.2;
      return true;
    }
    trace.known = false;
    const bool guessed = random_.random_range(0, answers) == 0;
    if (!guessed && random_.chance() < 0.6) {
      trace.known = true;  // shown the right answer after the miss
      trace.stability = 2;
    }
    return guessed;
  }

  Seeded& random() { return random_; }

 private:
  static std::string key(const std::string& set, std::int32_t word) {
    return set + "." + std::to_string(word);
  }
  Seeded random_;
  std::map<std::string, Trace> traces_;
};

std::int32_t known_words(const bw::memory::WordMemory& memory) {
  std::int32_t known = 0;
  for (const bw::SetInfo& set : bw::catalogue_sets) known += memory.known_in(set.name);
  return known;
}

struct Run {
  std::vector<std::int32_t> questions_by_day;  // of each day
  std::vector<std::int32_t> known_by_day;      // at the end of each day
  std::int32_t questions() const {
    std::int32_t total = 0;
    for (auto q : questions_by_day) total += q;
    return total;
  }
};

Run with_review(double known_at_start, std::uint32_t seed) {
  Learner learner(known_at_start, seed);
  bw::engine::MemoryStore store;
  const Numbered numbered;
  bw::memory::WordMemory memory(store, numbered);
  Run run;
  for (int d = 0; d < kDays; ++d) {
    const Day today = kFirstDay + d;
    bw::memory::ReviewSession session(
        bw::memory::words_by_need(memory, today, bw::memory::kSessionWords), nullptr,
        learner.random());
    std::int32_t asked = 0;
    while (!session.finished()) {
      const bw::memory::Question q = session.current();
      int answers = 0;
      for (auto card : q.cards) answers += card != 0 ? 1 : 0;
      const bool right = learner.answer(q.target.set, q.target.word, answers, today);
      memory.note_answer(q.target.set, q.target.word, today, right);
      ++asked;
      if (right) {
        session.answer(q.target_order);
      } else {
        session.answer(q.target_order == 1 ? 2 : 1);
        if (!session.question_over()) session.answer(q.target_order);
      }
      session.next();
    }
    run.questions_by_day.push_back(asked);
    run.known_by_day.push_back(known_words(memory));
  }
  return run;
}

// The quizzes as they run: a set a day in turn, its turns drawn as the quiz draws them.
Run with_quizzes(double known_at_start, std::uint32_t seed,
                 const std::vector<std::int32_t>& per_day) {
  Learner learner(known_at_start, seed);
  bw::engine::MemoryStore store;
  const Numbered numbered;
  bw::memory::WordMemory memory(store, numbered);
  Run run;
  for (int d = 0; d < kDays; ++d) {
    const Day today = kFirstDay + d;
    const bw::SetInfo& set =
        bw::catalogue_sets[static_cast<std::size_t>(d) % bw::catalogue_sets.size()];
    const std::string name(set.name);
    const bw::ViewSplit* split = bw::view_split_of(set.name);
    std::unique_ptr<bw::WordPool> pool;
    for (std::int32_t q = 0; q < per_day[static_cast<std::size_t>(d)]; ++q) {
      if (split != nullptr) {
        const bw::ViewPick view = bw::pick_view(*split, learner.random());
        pool = std::make_unique<bw::WordPool>();
        bw::append_words(*pool, view.first_word, view.last_word);
      } else {
        bw::refill_pool(pool, *bw::word_count_of(set.name));
      }
      const bw::Cards cards = bw::draw_four(*pool, learner.random());
      const bw::TargetPick target = bw::pick_target(cards, learner.random());
      const bool right = learner.answer(name, target.word, 4, today);
      memory.note_answer(name, target.word, today, right);
    }
    run.questions_by_day.push_back(per_day[static_cast<std::size_t>(d)]);
    run.known_by_day.push_back(known_words(memory));
  }
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  double known_at_start = 0.3;
  std::uint32_t seeds = 20;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--known=", 0) == 0) known_at_start = std::atof(arg.c_str() + 8);
    if (arg.rfind("--seeds=", 0) == 0)
      seeds = static_cast<std::uint32_t>(std::atoi(arg.c_str() + 8));
  }
  double review_known = 0, quiz_known = 0, review_questions = 0, quiz_questions = 0;
  double needed = 0;  // review questions until it knew as many words as the quizzes by day 30
  int reached = 0;
  for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
    const Run review = with_review(known_at_start, seed);
    const Run quizzes = with_quizzes(known_at_start, seed, review.questions_by_day);
    const std::int32_t target = quizzes.known_by_day.back();
    std::int32_t asked = 0;
    bool got_there = false;
    for (std::size_t d = 0; d < review.known_by_day.size() && !got_there; ++d) {
      asked += review.questions_by_day[d];
      got_there = review.known_by_day[d] >= target;
    }
    reached += got_there ? 1 : 0;
    needed += got_there ? asked : review.questions();
    review_known += review.known_by_day.back();
    quiz_known += target;
    review_questions += review.questions();
    quiz_questions += quizzes.questions();
  }
  const double n = seeds;
  std::printf(
      "learner simulation: %d days, one session a day, %u learners, %.0f %% of the %d "
      "words known at the start\n",
      kDays, seeds, known_at_start * 100, 243);
  std::printf("  review sessions: %.1f words known by day %d, %.1f questions\n", review_known / n,
              kDays, review_questions / n);
  std::printf("  random quizzes:  %.1f words known by day %d, %.1f questions\n", quiz_known / n,
              kDays, quiz_questions / n);
  std::printf(
      "  review reached the quizzes' %.1f known words after %.1f questions (%.0f %% of "
      "theirs; target: at most 50 %%), %d of %u learners\n",
      quiz_known / n, needed / n, 100 * needed / quiz_questions, reached, seeds);
  const bool met = reached == static_cast<int>(seeds) && needed <= quiz_questions / 2;
  std::printf("  %s\n", met ? "target met" : "TARGET MISSED");
  return met ? 0 : 1;
}
