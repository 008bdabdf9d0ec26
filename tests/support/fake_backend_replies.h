#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace testing_support {

// The frame the current engine is in (0 when there is none).
int64_t FakeBackendFrame();

// What the in-process back-end fakes share: the requests they received, the test's rules
// (later rules win), and the replies they owe. A reply is delivered by DeliverDue on a
// frame after the one it was made in, unless its request was cancelled meanwhile; a
// request whose answer is of kind Hold waits for ReleaseHeld. `Answer::Kind::Hold` must
// exist; `makeReply` turns a request and its answer into the transport's reply.
template <class Call, class Answer, class Reply>
class FakeBackendReplies {
 public:
  using Matcher = std::function<bool(const Call&)>;
  using Responder = std::function<Answer(const Call&)>;
  using Done = std::function<void(const Reply&)>;
  using MakeReply = Reply (*)(const Call&, const Answer&);

  explicit FakeBackendReplies(MakeReply makeReply) : _makeReply(makeReply) {}

  // ---- rules
  void AddRule(Matcher matches, Responder responder) {
    _rules.push_back(Rule{std::move(matches), std::move(responder)});
  }
  void AddRule(Matcher matches, Answer answer) {
    AddRule(std::move(matches), [answer](const Call&) { return answer; });
  }
  // The answer of the latest rule that matches `call`, if one does.
  std::optional<Answer> RuleAnswer(const Call& call) const {
    for (auto it = _rules.rbegin(); it != _rules.rend(); ++it)
      if (it->matches(call)) return it->responder(call);
    return std::nullopt;
  }

  // ---- requests
  const std::vector<Call>& calls() const { return _calls; }
  void ClearCalls() { _calls.clear(); }
  template <class Pred>
  std::vector<Call> CallsWhere(Pred pred) const {
    std::vector<Call> out;
    for (const auto& c : _calls)
      if (pred(c)) out.push_back(c);
    return out;
  }
  // The last request that `pred` accepts, or null.
  template <class Pred>
  const Call* LastWhere(Pred pred) const {
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
      if (pred(*it)) return &*it;
    return nullptr;
  }

  // Records `call`, then holds it or queues its reply as `answerFor(call)` says. Returns
  // what cancels it.
  template <class AnswerFor>
  std::function<void()> Receive(Call call, AnswerFor&& answerFor, Done done) {
    _calls.push_back(call);
    auto cancelled = std::make_shared<bool>(false);
    Answer answer = answerFor(call);
    if (answer.kind == Answer::Kind::Hold)
      _held.push_back(Held{std::move(call), cancelled, std::move(done)});
    else
      Queue(cancelled, std::move(done), _makeReply(call, answer));
    return [cancelled] { *cancelled = true; };
  }

  // ---- held requests
  size_t HeldCount() const {
    size_t n = 0;
    for (const auto& h : _held)
      if (!*h.cancelled) ++n;
    return n;
  }
  // Answers the oldest held request that was not cancelled (its reply comes in a later
  // frame).
  void ReleaseHeld(const Answer& answer) {
    for (auto it = _held.begin(); it != _held.end(); ++it) {
      if (*it->cancelled) continue;
      Held h = std::move(*it);
      _held.erase(it);
      Queue(h.cancelled, std::move(h.done), _makeReply(h.call, answer));
      return;
    }
  }

  // Delivers the replies queued before this frame.
  void DeliverDue() {
    const int64_t frame = FakeBackendFrame();
    std::vector<Queued> due, keep;
    for (auto& q : _queue) (q.frame < frame ? due : keep).push_back(std::move(q));
    _queue = std::move(keep);
    for (auto& q : due)
      if (!*q.cancelled && q.done) q.done(q.reply);
  }

 private:
  struct Rule {
    Matcher matches;
    Responder responder;
  };
  struct Queued {
    int64_t frame;
    std::shared_ptr<bool> cancelled;
    Done done;
    Reply reply;
  };
  struct Held {
    Call call;
    std::shared_ptr<bool> cancelled;
    Done done;
  };

  void Queue(std::shared_ptr<bool> cancelled, Done done, Reply reply) {
    _queue.push_back(
        Queued{FakeBackendFrame(), std::move(cancelled), std::move(done), std::move(reply)});
  }

  MakeReply _makeReply;
  std::vector<Rule> _rules;
  std::vector<Call> _calls;
  std::vector<Queued> _queue;
  std::vector<Held> _held;
};

}  // namespace testing_support
