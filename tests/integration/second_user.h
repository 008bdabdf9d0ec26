#pragma once

// Another user of the local server beside the client under test: its own back-end client,
// signed in under its own universal id, with its own real-time channel whose lobby pushes
// it keeps. It speaks the back end's requests directly, as another device would.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "integration/client_fixture.h"

namespace integration {

class SecondUser {
 public:
  // One lobby push that arrived on the user's real-time channel.
  struct Push {
    std::string operation;
    std::string text;  // the whole message
  };

  // `client` comes from ClientTest::NewClient; `run` steps the engine until a request
  // answers (ClientTest::Run), `pump` until a condition holds (ClientTest::PumpUntil).
  SecondUser(std::unique_ptr<BrainCloud::Client> client,
             std::function<Outcome(const RequestCall&)> run,
             std::function<bool(const std::function<bool()>&, double)> pump);
  ~SecondUser();

  // Signs in (creating the account) as `userId` and opens the real-time channel. The
  // stored sign-in ids the shared preferences got from it are cleared again, so that the
  // client under test signs in as itself. False (with a test failure) when it does not.
  bool SignIn(const std::string& userId, const std::string& name);

  const std::string& profileId() const { return _profileId; }
  // The whole answer of the sign-in.
  const std::string& signInAnswer() const { return _signInAnswer; }
  const std::string& connectionId() const;
  BrainCloud::Client& client() { return *_client; }

  // Runs one request of this user's client and waits for its answer.
  Outcome Run(const RequestCall& call) { return _run(call); }
  // Waits for a lobby push of the operation that arrived after `from` (an index into
  // pushes()); its index, or -1 when none came in time.
  int WaitForPush(const std::string& operation, size_t from = 0, double seconds = 20);
  const std::vector<Push>& pushes() const { return _pushes; }

  // The private rooms every user may list, as the server answers the listing query.
  Outcome ListRooms();

 private:
  std::unique_ptr<BrainCloud::Client> _client;
  std::function<Outcome(const RequestCall&)> _run;
  std::function<bool(const std::function<bool()>&, double)> _pump;
  std::string _profileId;
  std::string _signInAnswer;
  std::vector<Push> _pushes;
};

}  // namespace integration
