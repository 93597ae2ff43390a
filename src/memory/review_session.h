#pragma once
// A review session: about ten questions across all sets, chosen by need, and what happens
// as they are answered. Words due come first (the longest due first), then words seen in
// learning but never answered, then new words in each set's learning order. Find-it
// questions (hear or read the word, tap its picture or spot) and name-it questions (one
// picture or spot shown, tap its written word) take turns. A word missed comes back two to
// four questions later, until it is answered right first time; the session never asks more
// than fifteen questions.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "memory/schedule.h"

namespace bw::platform {
class Random;
}

namespace bw::memory {

class WordMemory;

inline constexpr std::size_t kSessionWords = 10;
inline constexpr std::size_t kMaxQuestions = 15;

struct WordRef {
  std::string set;
  std::int32_t word = 0;
  friend bool operator==(const WordRef&, const WordRef&) = default;
};
// "easy 3", for messages.
std::string to_string(const WordRef& word);

// The words a session would ask today, most needed first, at most `count`.
std::vector<WordRef> words_by_need(const WordMemory& memory, Day today, std::size_t count);

enum class QuestionKind { find_by_ear, find_by_eye, name_it };

struct Question {
  WordRef target;
  QuestionKind kind = QuestionKind::find_by_ear;
  // The words of the four answers (the same set), 0 for an answer left empty when the set
  // has too few words that may stand beside the target.
  std::array<std::int32_t, 4> cards{};
  std::int32_t target_order = 1;  // 1 ... 4
  bool again = false;             // a missed word asked again
};

// True when two words of a set must not be answers of one question (one contains the other).
using Related = std::function<bool(const std::string& set, std::int32_t a, std::int32_t b)>;

// Four answers for the word: the target at a random place and three other words of its set
// (of its view, in a two-view set), none related to it.
Question make_question(const WordRef& target, QuestionKind kind, const Related& related,
                       platform::Random& random);

class ReviewSession {
 public:
  enum class Outcome {
    ignored,   // not an answer (an empty place, one already tapped, after the end)
    wrong,     // a wrong answer: the target is asked again
    revealed,  // a second wrong answer: the right one is shown, the question ends
    right,     // the question ends
  };

  // A session over these words, in this order.
  ReviewSession(std::vector<WordRef> words, Related related, platform::Random& random);

  bool finished() const { return at_ >= questions_.size(); }
  const Question& current() const { return questions_.at(at_); }
  std::size_t question_number() const { return at_ + 1; }  // 1-based
  std::size_t question_count() const { return questions_.size(); }
  // Answers the current question with the answer at a place (1 ... 4). The first answer of
  // a question decides whether its word was right first time (first_answer says which).
  Outcome answer(std::int32_t order);
  // The answer to the current question was the first one given to it.
  bool first_answer_right() const { return first_right_; }
  std::int32_t wrong_taps() const { return wrong_taps_; }
  // On to the next question, once the current one ended (right or revealed).
  void next();
  bool question_over() const { return over_; }

  // The result: how many questions were right first time, and the words missed (each once,
  // in the order first missed).
  std::int32_t right_first() const { return right_first_; }
  std::int32_t answered() const { return answered_; }
  const std::vector<WordRef>& missed() const { return missed_; }

 private:
  QuestionKind kind_at(std::size_t index) const;
  void ask_again_later(const WordRef& word);

  std::vector<Question> questions_;
  Related related_;
  platform::Random& random_;
  std::size_t at_ = 0;
  std::int32_t wrong_taps_ = 0;
  std::array<bool, 4> tapped_{};
  bool over_ = false;
  bool first_right_ = false;
  std::int32_t right_first_ = 0;
  std::int32_t answered_ = 0;
  std::vector<WordRef> missed_;
};

}  // namespace bw::memory
