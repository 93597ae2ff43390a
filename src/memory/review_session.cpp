/*
 * Picks the words to review, turns each into a four-answer question and runs the session that asks
 * them. words_by_need reads the word records, and the constructor builds one question per word
 * through make_question. answer() judges taps on the question at at_, and a first wrong tap
 * inserts a new question for that word further on. The caller alternates answer() and next(),
 * which moves on only once a question is over. The word records are not written here.
 */
#include "memory/review_session.h"

#include <algorithm>
#include <tuple>

#include "memory/word_memory.h"
#include "platform/random.h"
#include "state/catalogue.h"

namespace bw::memory {

std::string to_string(const WordRef& word) { return word.set + " " + std::to_string(word.word); }

std::vector<WordRef> words_by_need(const WordMemory& memory, Day today, std::size_t count) {
  struct Due {
    Day due;
    std::size_t order;  // catalogue order, then word order: ties keep the learning order
    WordRef word;
  };
  std::vector<Due> due;
  std::vector<WordRef> seen;
  std::vector<WordRef> fresh;
  std::size_t order = 0;
  for (const SetInfo& set : catalogue_sets) {
    const std::int32_t words = word_count_of(set.name).value_or(0);
    for (std::int32_t n = 1; n <= words; ++n, ++order) {
      const WordRecord record = memory.record(set.name, n);
      WordRef word{std::string(set.name), n};
      // An answered word that is not yet due matches no branch, so the result can hold fewer than
      // count words.
      if (is_due(record, today)) {
        due.push_back({record.due, order, std::move(word)});
      } else if (!record.answered && record.seen) {
        // Only new words are capped while collecting; the resize below trims the rest.
        seen.push_back(std::move(word));
      } else if (!record.answered && fresh.size() < count) {
        fresh.push_back(std::move(word));
      }
    }
  }
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return std::tie(a.due, a.order) < std::tie(b.due, b.order);
  });
  std::vector<WordRef> chosen;
  chosen.reserve(due.size() + seen.size() + fresh.size());
  for (auto& d : due) chosen.push_back(std::move(d.word));
  for (auto& w : seen) chosen.push_back(std::move(w));
  for (auto& w : fresh) chosen.push_back(std::move(w));
  if (chosen.size() > count) chosen.resize(count);
  return chosen;
}

Question make_question(const WordRef& target, QuestionKind kind, const Related& related,
                       platform::Random& random) {
  Question question;
  question.target = target;
  question.kind = kind;
  std::int32_t first = 1;
  // For an unknown set the range ends at the target itself. In a split set the others come from
  // the target's side: with a split at 6 of 10 words, word 8 draws from 7 to 10.
  std::int32_t last = word_count_of(target.set).value_or(target.word);
  if (const ViewSplit* split = view_split_of(target.set)) {
    if (target.word <= split->split) {
      last = split->split;
    } else {
      first = split->split + 1;
    }
  }
  std::vector<std::int32_t> others;
  for (std::int32_t n = first; n <= last; ++n) {
    if (n != target.word && !(related && related(target.set, target.word, n))) {
      others.push_back(n);
    }
  }
  // Three distinct others, each drawn uniformly from those left.
  std::vector<std::int32_t> picked;
  while (picked.size() < 3 && !others.empty()) {
    const auto k =
        static_cast<std::size_t>(random.random_range(0, static_cast<std::int32_t>(others.size())));
    picked.push_back(others[k]);
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(k));
  }
  // The upper bound is exclusive, giving 1 to 4. With target_order 3, the picked words fill places
  // 1, 2 and 4; places without a word stay 0.
  question.target_order = random.random_range(1, 5);
  std::size_t next_other = 0;
  for (std::int32_t place = 1; place <= 4; ++place) {
    std::int32_t& card = question.cards[static_cast<std::size_t>(place - 1)];
    if (place == question.target_order) {
      card = target.word;
    } else if (next_other < picked.size()) {
      card = picked[next_other++];
    }
  }
  return question;
}

ReviewSession::ReviewSession(std::vector<WordRef> words, Related related, platform::Random& random)
    : related_(std::move(related)), random_(random) {
  if (words.size() > kMaxQuestions) words.resize(kMaxQuestions);
  for (std::size_t i = 0; i < words.size(); ++i) {
    questions_.push_back(make_question(words[i], kind_at(i), related_, random_));
  }
}

// Indexes 0 to 3 give ear, name, eye, name, then the cycle repeats.
QuestionKind ReviewSession::kind_at(std::size_t index) const {
  if (index % 2 == 1) return QuestionKind::name_it;
  return index % 4 == 0 ? QuestionKind::find_by_ear : QuestionKind::find_by_eye;
}

ReviewSession::Outcome ReviewSession::answer(std::int32_t order) {
  if (finished() || over_ || order < 1 || order > 4) return Outcome::ignored;
  const Question& question = current();
  const auto place = static_cast<std::size_t>(order - 1);
  if (question.cards[place] == 0 || tapped_[place]) return Outcome::ignored;
  tapped_[place] = true;
  const bool right = order == question.target_order;
  // A right answer ends the question, so no wrong taps yet means this is its first answer.
  const bool first = wrong_taps_ == 0;
  if (first) {
    ++answered_;
    first_right_ = right;
    if (right) {
      ++right_first_;
    } else {
      if (std::find(missed_.begin(), missed_.end(), question.target) == missed_.end()) {
        missed_.push_back(question.target);
      }
      // This inserts into questions_, which invalidates the question reference, so it must not be
      // used afterwards.
      ask_again_later(question.target);
    }
  }
  if (right) {
    over_ = true;
    return Outcome::right;
  }
  ++wrong_taps_;
  if (wrong_taps_ >= 2) {
    over_ = true;
    return Outcome::revealed;
  }
  return Outcome::wrong;
}

void ReviewSession::ask_again_later(const WordRef& word) {
  if (questions_.size() >= kMaxQuestions) return;
  // Two to four questions later: after one to three others; at the end when fewer remain.
  const std::size_t after = static_cast<std::size_t>(random_.random_range(2, 5));
  // From index 3, a draw of 2 inserts at index 5, with one question between. From the last of 10,
  // it appends at index 10.
  const std::size_t at = std::min(at_ + after, questions_.size());
  // Built before the insert, because word may refer to an element of questions_.
  Question again = make_question(word, kind_at(at), related_, random_);
  again.again = true;
  questions_.insert(questions_.begin() + static_cast<std::ptrdiff_t>(at), again);
  // The kinds still take turns after it.
  for (std::size_t i = at; i < questions_.size(); ++i) questions_[i].kind = kind_at(i);
}

void ReviewSession::next() {
  if (finished() || !over_) return;
  ++at_;
  over_ = false;
  first_right_ = false;
  wrong_taps_ = 0;
  tapped_ = {};
}

}  // namespace bw::memory
