#include "support/fake_http_client.h"

#include <filesystem>
#include <fstream>

#include "engine/main_thread.h"

namespace testing_support {

using services::HttpOperation;
using services::HttpRequest;
using services::HttpResponse;
using services::HttpResult;

std::shared_ptr<HttpOperation> FakeHttpClient::Send(HttpRequest request,
                                                    services::HttpCallbacks callbacks) {
  auto op = std::make_shared<HttpOperation>(_nextId++, std::move(request), std::move(callbacks));
  std::weak_ptr<HttpOperation> weak = op;
  op->SetCanceller([weak](HttpOperation&) {
    engine::MainThread::Post([weak] {
      auto op = weak.lock();
      if (!op) return;
      HttpResponse r;
      r.result = HttpResult::Cancelled;
      r.webError = std::string(services::HttpErrors::kAborted);
      op->Finish(std::move(r));
    });
  });
  _sent.push_back(op);
  if (const Responder* rule = RuleFor(op->request().url)) {
    HttpResponse response = (*rule)(op->request());
    engine::MainThread::Post([op, response]() mutable {
      if (!op->isDone()) op->Finish(Deliver(op->request(), std::move(response)));
    });
  }
  return op;
}

HttpResponse FakeHttpClient::Perform(const HttpRequest& request) {
  auto op = std::make_shared<HttpOperation>(_nextId++, request, services::HttpCallbacks{});
  _sent.push_back(op);
  HttpResponse r = WebError(services::HttpErrors::kCannotConnect);
  if (const Responder* rule = RuleFor(request.url)) r = Deliver(request, (*rule)(request));
  op->Finish(r);
  return r;
}

void FakeHttpClient::Respond(std::string url, HttpResponse response) {
  Respond(std::move(url), [response](const HttpRequest&) { return response; });
}

void FakeHttpClient::Respond(std::string url, Responder responder) {
  _rules.push_back({std::move(url), std::move(responder)});
}

const FakeHttpClient::Responder* FakeHttpClient::RuleFor(const std::string& url) const {
  for (auto it = _rules.rbegin(); it != _rules.rend(); ++it) {
    const std::string& u = it->url;
    bool match =
        !u.empty() && u.back() == '*' ? url.starts_with(u.substr(0, u.size() - 1)) : url == u;
    if (match) return &it->responder;
  }
  return nullptr;
}

HttpResponse FakeHttpClient::Deliver(const HttpRequest& request, HttpResponse response) {
  if (response.result == HttpResult::InProgress) response.result = HttpResult::Success;
  if (response.bytesReceived == 0) response.bytesReceived = int64_t(response.body.size());
  if (response.result == HttpResult::Success && request.maxBodyBytes > 0 &&
      response.bytesReceived > request.maxBodyBytes) {
    return WebError(services::HttpErrors::kTooLarge);
  }
  if (!request.downloadPath.empty() && response.result == HttpResult::Success) {
    std::filesystem::path path(request.downloadPath);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary) << response.body;
    response.body.clear();
    response.filePath = request.downloadPath;
  }
  return response;
}

std::vector<HttpRequest> FakeHttpClient::Requests() const {
  std::vector<HttpRequest> out;
  for (const auto& op : _sent) out.push_back(op->request());
  return out;
}

size_t FakeHttpClient::CountFor(const std::string& url) const {
  size_t n = 0;
  for (const auto& op : _sent)
    if (op->request().url == url) ++n;
  return n;
}

std::vector<std::shared_ptr<HttpOperation>> FakeHttpClient::Pending() const {
  std::vector<std::shared_ptr<HttpOperation>> out;
  for (const auto& op : _sent)
    if (!op->isDone() && !RuleFor(op->request().url)) out.push_back(op);
  return out;
}

void FakeHttpClient::ReportProgress(const std::shared_ptr<HttpOperation>& op, int64_t downloaded,
                                    int64_t total) {
  services::HttpProgress p;
  p.downloadedBytes = downloaded;
  p.totalBytes = total;
  p.fraction = total > 0 ? float(double(downloaded) / double(total)) : 0.0f;
  op->ReportProgress(p);
}

void FakeHttpClient::Complete(const std::shared_ptr<HttpOperation>& op, HttpResponse response) {
  op->Finish(Deliver(op->request(), std::move(response)));
}

HttpResponse FakeHttpClient::Ok(std::string body, int64_t status) {
  HttpResponse r;
  r.status = status;
  r.result = status >= 200 && status < 300 ? HttpResult::Success : HttpResult::ProtocolError;
  r.body = std::move(body);
  r.bytesReceived = int64_t(r.body.size());
  return r;
}

HttpResponse FakeHttpClient::Status(int64_t status, std::string body) {
  return Ok(std::move(body), status);
}

HttpResponse FakeHttpClient::WebError(std::string_view webError) {
  HttpResponse r;
  r.result = HttpResult::ConnectionError;
  r.webError = std::string(webError);
  r.errorDetail = r.webError;
  return r;
}

}  // namespace testing_support
