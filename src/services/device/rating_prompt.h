#pragma once

namespace services {

// The store's own in-app review prompt.
class RatingPrompt {
 public:
  virtual ~RatingPrompt() = default;
  virtual void RequestReview() = 0;
};

class RecordingRatingPrompt final : public RatingPrompt {
 public:
  void RequestReview() override { ++requests; }
  int requests = 0;
};

}  // namespace services
