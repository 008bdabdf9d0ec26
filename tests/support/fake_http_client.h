#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/http_client.h"

namespace testing_support {

// An HTTP client for tests: records every request and answers from scripted rules, in
// the frame after the request (as a real transfer would), or leaves the request pending
// for the test to move on by hand.
class FakeHttpClient final : public services::IHttpClient {
 public:
  using Responder = std::function<services::HttpResponse(const services::HttpRequest&)>;

  std::shared_ptr<services::HttpOperation> Send(services::HttpRequest request,
                                                services::HttpCallbacks callbacks = {}) override;
  // Answers from the rules at once; no rule gives "Cannot connect to destination host".
  services::HttpResponse Perform(const services::HttpRequest& request) override;

  // Answers requests whose URL equals `url` (or starts with it, when it ends in '*').
  // Later rules win over earlier ones. A download writes the body to its file.
  void Respond(std::string url, services::HttpResponse response);
  void Respond(std::string url, Responder responder);
  void ClearRules() { _rules.clear(); }

  const std::vector<std::shared_ptr<services::HttpOperation>>& sent() const { return _sent; }
  std::vector<services::HttpRequest> Requests() const;
  size_t CountFor(const std::string& url) const;
  // Operations that no rule answered and that are not done.
  std::vector<std::shared_ptr<services::HttpOperation>> Pending() const;
  void ReportProgress(const std::shared_ptr<services::HttpOperation>& op, int64_t downloaded,
                      int64_t total);
  // Completes at once (a download writes the body to its file first).
  void Complete(const std::shared_ptr<services::HttpOperation>& op,
                services::HttpResponse response);

  static services::HttpResponse Ok(std::string body, int64_t status = 200);
  static services::HttpResponse Status(int64_t status, std::string body = {});
  static services::HttpResponse WebError(std::string_view webError);

 private:
  const Responder* RuleFor(const std::string& url) const;
  static services::HttpResponse Deliver(const services::HttpRequest& request,
                                        services::HttpResponse response);

  struct Rule {
    std::string url;
    Responder responder;
  };
  std::vector<Rule> _rules;
  std::vector<std::shared_ptr<services::HttpOperation>> _sent;
  uint64_t _nextId = 1;
};

}  // namespace testing_support
