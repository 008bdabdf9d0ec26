#include "rules/sawa.h"

#include <span>
#include <unordered_map>

namespace devserver::rules {
namespace {

// Positions between tricks: the cards still held (their owners never change) and the leader.
struct Key {
  uint32_t hands;
  int leader;
  friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    const uint64_t h =
        (uint64_t{k.hands} << 2 | static_cast<uint64_t>(k.leader)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

class Solver {
 public:
  Solver(const SawaPosition& pos, int team)
      : hands_(pos.hands), leader_(pos.leader), ctx_(pos.ctx), team_(team) {
    for (const TrickCard& tc : pos.trick) {
      if (count_ < 4) trick_[count_++] = tc;
    }
  }

  bool Solve() {
    if (count_ == 4) {
      const int winner = TrickWinner(Trick(), ctx_.trump);
      if (TeamOf(winner) != team_) return false;
      const std::array<TrickCard, 4> done = trick_;
      const int leader = leader_;
      count_ = 0;
      leader_ = winner;
      const bool result = Solve();
      trick_ = done;
      count_ = 4;
      leader_ = leader;
      return result;
    }
    const uint32_t all = (hands_[0] | hands_[1] | hands_[2] | hands_[3]).Bits();
    if (count_ == 0 && all == 0) return true;

    // Positions repeat across the orders in which tricks were won; inside a trick they do not,
    // so only trick boundaries are remembered.
    const Key key{all, leader_};
    if (count_ == 0) {
      if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    }

    const int seat = (leader_ + count_) % 4;
    const bool ours = TeamOf(seat) == team_;
    bool result = !ours;
    for (Card c : Distinct(seat, LegalCards(hands_[seat], Trick(), seat, ctx_))) {
      hands_[seat].Remove(c);
      trick_[count_++] = {seat, c};
      const bool won = Solve();
      --count_;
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
    if (count_ == 0) memo_.emplace(key, result);
    return result;
  }

 private:
  std::span<const TrickCard> Trick() const { return {trick_.data(), static_cast<size_t>(count_)}; }

  // Only who takes the tricks matters, not the points, so two cards of a suit with no live
  // card of another seat between them play alike: keep the strongest of each such run.
  CardSet Distinct(int seat, CardSet legal) const {
    CardSet live;
    for (const TrickCard& tc : Trick()) live.Add(tc.card);
    for (int s = 0; s < 4; ++s) live = live | hands_[s];
    CardSet kept;
    for (int s = 0; s < 4; ++s) {
      const auto suit = static_cast<CardColor>(s);
      if (!legal.HasSuit(suit)) continue;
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

  std::array<CardSet, 4> hands_;
  std::array<TrickCard, 4> trick_{};
  int count_ = 0;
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
