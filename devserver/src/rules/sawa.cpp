#include "rules/sawa.h"

#include <unordered_map>

namespace devserver::rules {
namespace {

struct Key {
  uint32_t hands;
  uint32_t trick;
  int leader;
  friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = (uint64_t{k.hands} << 32 | k.trick) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29) ^ static_cast<uint64_t>(k.leader));
  }
};

class Solver {
 public:
  Solver(const SawaPosition& pos, int team)
      : hands_(pos.hands), trick_(pos.trick), leader_(pos.leader), ctx_(pos.ctx), team_(team) {}

  bool Solve() {
    if (trick_.size() == 4) {
      const int winner = TrickWinner(trick_, ctx_.trump);
      if (TeamOf(winner) != team_) return false;
      const std::vector<TrickCard> done = trick_;
      const int leader = leader_;
      trick_.clear();
      leader_ = winner;
      const bool result = Solve();
      trick_ = done;
      leader_ = leader;
      return result;
    }
    const uint32_t all = (hands_[0] | hands_[1] | hands_[2] | hands_[3]).Bits();
    if (trick_.empty() && all == 0) return true;

    const Key key{all, TrickMask(), leader_};
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;

    const int seat = (leader_ + static_cast<int>(trick_.size())) % 4;
    const bool ours = TeamOf(seat) == team_;
    bool result = !ours;
    for (Card c : Distinct(seat, LegalCards(hands_[seat], trick_, seat, ctx_))) {
      hands_[seat].Remove(c);
      trick_.push_back({seat, c});
      const bool won = Solve();
      trick_.pop_back();
      hands_[seat].Add(c);
      if (ours && won) {
        result = true;
        break;
      }
      if (!ours && !won) {
        result = false;
        break;
      }
    }
    memo_.emplace(key, result);
    return result;
  }

 private:
  uint32_t TrickMask() const {
    uint32_t m = 0;
    for (const TrickCard& tc : trick_) m |= 1u << tc.card.Index();
    return m;
  }

  // Only who takes the tricks matters, not the points, so two cards of a suit with no live
  // card of that suit between them play alike: keep the strongest of each such run.
  CardSet Distinct(int seat, CardSet legal) const {
    CardSet live = TrickMaskSet();
    for (int s = 0; s < 4; ++s) live = live | hands_[s];
    CardSet kept;
    for (int s = 0; s < 4; ++s) {
      const auto suit = static_cast<CardColor>(s);
      Card by_strength[8];
      bool present[8] = {};
      for (Card c : live.OfSuit(suit)) {
        const int st = TrickStrength(c, ctx_.trump);
        by_strength[st] = c;
        present[st] = true;
      }
      bool run_open = false;
      for (int st = 7; st >= 0; --st) {
        if (!present[st]) continue;
        const Card c = by_strength[st];
        if (legal.Contains(c)) {
          if (!run_open) kept.Add(c);
          run_open = true;
        } else if (!hands_[seat].Contains(c)) {
          run_open = false;
        }
      }
    }
    return kept;
  }

  CardSet TrickMaskSet() const { return CardSet(TrickMask()); }

  std::array<CardSet, 4> hands_;
  std::vector<TrickCard> trick_;
  int leader_;
  PlayContext ctx_;
  int team_;
  std::unordered_map<Key, bool, KeyHash> memo_;
};

}  // namespace

bool SawaHolds(const SawaPosition& pos, int team) {
  Solver solver(pos, team);
  return solver.Solve();
}

}  // namespace devserver::rules
