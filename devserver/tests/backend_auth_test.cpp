/*
 * Signs clients in by device id, email address and universal id, and checks which account, session
 * or refusal each attempt gets. Several tests make an account with one client and try it from a
 * fresh one, so that the result comes from the server and not from ids the first client holds.
 * Later tests cover the life of a session, the signature on raw request bodies, and what the
 * stored files and the log may hold. The last suite starts the server in each maintenance mode.
 * Refusals are compared by reason code, so a request refused on other grounds than the expected
 * ones fails its test.
 */
#include <fstream>
#include <sstream>

#include "backend_fixture.h"
#include "cloud/crypto.h"
#include "cloud/failure.h"

namespace devtest {
namespace {

namespace reason = devserver::cloud::reason;

using AuthTest = ServerTest;

TEST_F(AuthTest, AnonymousSignInCreatesAnAccountAndReturnsItsData) {
  BcClient c = Client();
  const Json answer = c.Anonymous("device-1");
  // Stops the test on a refusal: the reads below go through a const Json, where an index must name
  // a key that exists.
  ASSERT_EQ(answer["status"], 200) << answer.dump();
  const Json& data = answer["data"];
  EXPECT_TRUE(data["newUser"].get<bool>());
  EXPECT_FALSE(data["sessionId"].get<std::string>().empty());
  const Json& main = data["userData"]["main"];
  EXPECT_EQ(main["id"], data["profileId"]);
  EXPECT_EQ(main["email"], "");
  EXPECT_EQ(main["aiType"], "none");
  EXPECT_EQ(main["status"], "online");
  EXPECT_TRUE(main["isNewUser"].get<bool>());
  // The clock isn't advanced in this test, so the sign-in still happens at kStartMs.
  EXPECT_EQ(main["lastOnlineDate"], kStartMs);
  EXPECT_EQ(main["shortCode"].get<std::string>().size(), 8u);
  // Only the presence of these sections is checked here; a new account has to carry them from its
  // first answer.
  for (const char* section : {"equips", "stats", "wallet", "inventory", "miscData", "socialData"}) {
    EXPECT_TRUE(data["userData"].contains(section)) << section;
  }
  EXPECT_EQ(data["userData"]["wallet"]["coins"]["balance"], 2000);
  EXPECT_EQ(data["userData"]["stats"]["lastTutCompleted"], -1);
}

TEST_F(AuthTest, StoredIdsSignIntoTheSameAccount) {
  BcClient first = NewUser("device-1");
  BcClient again = Client();
  // Creation is off, so this can succeed only by finding the account made above.
  const Json answer = again.Anonymous("device-1", first.profile_id, false);
  ASSERT_EQ(answer["status"], 200) << answer.dump();
  EXPECT_EQ(answer["data"]["profileId"], first.profile_id);
  EXPECT_FALSE(answer["data"]["newUser"].get<bool>());
  EXPECT_FALSE(answer["data"]["userData"]["main"]["isNewUser"].get<bool>());
  // Each sign-in gets its own session, even for the same account and device.
  EXPECT_NE(again.session_id, first.session_id);
}

TEST_F(AuthTest, AnonymousRefusals) {
  BcClient owner = NewUser("device-1");
  NewUser("device-2");
  struct Case {
    const char* what;
    std::string anonymous_id, profile_id;
    bool force_create;
    int reason;
  };
  // The first two cases have creation on and are still refused: a stored profile id that doesn't
  // belong to the device wins over making a new account. The last shows that creation doesn't make
  // up for an empty id either.
  const Case cases[] = {
      {"stored profile of another device", "device-2", owner.profile_id, true,
       reason::kProfileMismatch},
      {"stored profile with an unknown device", "device-3", owner.profile_id, true,
       reason::kProfileMismatch},
      {"unknown device without creation", "device-3", "", false, reason::kAccountNotFound},
      {"no anonymous id", "", "", true, reason::kMalformed},
  };
  for (const Case& c : cases) {
    // A fresh client for each case starts without a session, so the empty session_id checked below
    // shows that the refusal handed none out.
    BcClient client = Client();
    EXPECT_EQ(ReasonOf(client.Anonymous(c.anonymous_id, c.profile_id, c.force_create)), c.reason)
        << c.what;
    EXPECT_TRUE(client.session_id.empty()) << c.what;
  }
  // After the client forgets the stored profile id, the device signs in again.
  BcClient retry = Client();
  // device-2 got its account at the top of the test, so it's found with creation off once no
  // profile id contradicts it.
  EXPECT_EQ(retry.Anonymous("device-2", "", false)["status"], 200);
}

TEST_F(AuthTest, EmailFlows) {
  BcClient created = Client();
  const Json made = created.Email("Layla@Example.com", "s3cret!", true);
  ASSERT_EQ(made["status"], 200) << made.dump();
  EXPECT_TRUE(made["data"]["newUser"].get<bool>());
  // The address is kept in lower case, whatever case it was typed in.
  EXPECT_EQ(made["data"]["userData"]["main"]["email"], "layla@example.com");

  struct Case {
    const char* what;
    std::string email, password;
    bool force_create;
    int reason;  // 0: signs in to the account made above
  };
  // The first address differs from the stored one by a leading space as well as by its case, and
  // both are ignored. With creation on, a known address still needs its password: the right one
  // opens the existing account, and a wrong one is refused without making a second.
  const Case cases[] = {
      {"right password, other letter case", " LAYLA@example.com", "s3cret!", false, 0},
      {"right password with creation on", "layla@example.com", "s3cret!", true, 0},
      {"wrong password", "layla@example.com", "s3cret?", false, reason::kWrongPassword},
      {"wrong password with creation on", "layla@example.com", "nope", true,
       reason::kWrongPassword},
      {"unknown address", "omar@example.com", "s3cret!", false, reason::kAccountNotFound},
      {"not an address", "omar", "s3cret!", true, reason::kMalformed},
      {"no password", "layla@example.com", "", false, reason::kMalformed},
  };
  for (const Case& c : cases) {
    BcClient client = Client();
    const Json answer = client.Email(c.email, c.password, c.force_create);
    if (c.reason == 0) {
      // An ASSERT leaves the whole test, so a failure here skips the remaining cases, while the
      // EXPECT lines let them run.
      ASSERT_EQ(answer["status"], 200) << c.what << answer.dump();
      EXPECT_EQ(answer["data"]["profileId"], created.profile_id) << c.what;
      EXPECT_FALSE(answer["data"]["newUser"].get<bool>()) << c.what;
    } else {
      EXPECT_EQ(ReasonOf(answer), c.reason) << c.what;
    }
  }
}

TEST_F(AuthTest, UniversalIdSignsInWithItsPassword) {
  BcClient a = Client();
  ASSERT_EQ(a.Authenticate({{"type", "Universal"},
                            {"externalId", "falcon"},
                            {"authenticationToken", "pw"},
                            {"forceCreate", true}})["status"],
            200);
  BcClient b = Client();
  // Creation is off, so the matching profile id means the account was found by its external id.
  EXPECT_EQ(b.Authenticate({{"type", "Universal"},
                            {"externalId", "falcon"},
                            {"authenticationToken", "pw"},
                            {"forceCreate", false}})["data"]["profileId"],
            a.profile_id);
  // Passwords are compared with their case, unlike email addresses: "PW" doesn't match "pw".
  EXPECT_EQ(ReasonOf(b.Authenticate({{"type", "Universal"},
                                     {"externalId", "falcon"},
                                     {"authenticationToken", "PW"},
                                     {"forceCreate", false}})),
            reason::kWrongPassword);
  // An id attached without a password names the account but cannot sign in.
  ASSERT_EQ(
      a.Call("identity", "ATTACH_NON_LOGIN_UNIVERSAL", {{"externalId", a.profile_id}})["status"],
      200);
  // Creation is on, yet the id is already taken by the attached identity, so no new account is
  // made for it. No password was set for it, so whichever one is sent counts as wrong.
  EXPECT_EQ(ReasonOf(b.Authenticate({{"type", "Universal"},
                                     {"externalId", a.profile_id},
                                     {"authenticationToken", "x"},
                                     {"forceCreate", true}})),
            reason::kWrongPassword);
}

TEST_F(AuthTest, GuestLinksAnEmailThenSignsInWithIt) {
  BcClient guest = NewUser("device-1");
  BcClient other = NewUser("device-2");
  const Json linked = guest.Call(
      "identity", "ATTACH",
      {{"type", "Email"}, {"externalId", "sara@example.com"}, {"authenticationToken", "pw1"}});
  ASSERT_EQ(linked["status"], 200) << linked.dump();
  // Loaded anew through the guest's own session, which shows that linking changed the account and
  // kept the session alive.
  EXPECT_EQ(guest.RunScript(
                "root/events/user/user_load")["data"]["response"]["userData"]["main"]["email"],
            "sara@example.com");
  // The address is taken now, and the guest has one already.
  EXPECT_EQ(
      ReasonOf(other.Call(
          "identity", "ATTACH",
          {{"type", "Email"}, {"externalId", "sara@example.com"}, {"authenticationToken", "pw2"}})),
      reason::kWrongPassword);
  EXPECT_EQ(ReasonOf(guest.Call("identity", "ATTACH",
                                {{"type", "Email"},
                                 {"externalId", "sara2@example.com"},
                                 {"authenticationToken", "pw2"}})),
            reason::kWrongPassword);
  BcClient login = Client();
  // Signs in with pw1, so the two refused attempts with pw2 changed neither the password nor the
  // owner of the address.
  EXPECT_EQ(login.Email("sara@example.com", "pw1", false)["data"]["profileId"], guest.profile_id);
}

TEST_F(AuthTest, EveryCallNeedsALiveSessionOfItsApplication) {
  BcClient user = NewUser("device-1");
  const std::string session = user.session_id;

  BcClient none = Client();
  EXPECT_EQ(ReasonOf(none.RunScript("root/events/user/user_load")), reason::kNoSession);

  BcClient forged = Client();
  // One character added to a live id is enough to be refused: the whole id must match.
  forged.session_id = session + "0";
  EXPECT_EQ(ReasonOf(forged.RunScript("root/events/user/user_load")), reason::kNoSession);

  // The same session presented by the other application.
  BcClient preview = Client("10002");
  // The id is live and unchanged here, so the refusal rests on the application alone.
  preview.session_id = session;
  EXPECT_EQ(ReasonOf(preview.RunScript("root/events/user/user_load")), reason::kNoSession);

  // A week unused ends it.
  EXPECT_EQ(user.RunScript("root/events/user/user_load")["status"], 200);
  // The load just above succeeds, so the attempt under the other application didn't end the
  // session. Seven days are 604800000 ms, and the extra one puts the session past its week.
  Advance(7LL * 24 * 3600 * 1000 + 1);
  EXPECT_EQ(ReasonOf(user.RunScript("root/events/user/user_load")), reason::kNoSession);
}

TEST_F(AuthTest, LogoutEndsTheSession) {
  BcClient user = NewUser("device-1");
  ASSERT_EQ(user.Call("authentication", "LOGOUT")["status"], 200);
  // After logout a call gets the same code as one that never had a session.
  EXPECT_EQ(ReasonOf(user.RunScript("root/events/user/user_load")), reason::kNoSession);
}

TEST_F(AuthTest, SignaturesAreChecked) {
  BcClient c = Client();
  // Kept as fixed text and not built from Json, because the signature covers the exact bytes that
  // are sent.
  const std::string body =
      R"({"appId":"10001","service":"authentication","operation":"AUTHENTICATE","data":{"type":"Anonymous","anonymousId":"d","forceCreate":true}})";
  struct Case {
    const char* what;
    std::string body, signature;
    int reason;
  };
  // A single added space already breaks the signature. In the third case the body names
  // application 10001 but is signed with the secret of 10002, so the key has to be that of the
  // application named in the body. An unknown application gets the same code as a bad signature,
  // while a body that can't be parsed is reported as malformed.
  const Case cases[] = {
      {"no signature", body, "", reason::kBadSignature},
      {"signature of another body", body, c.Sign(body + " "), reason::kBadSignature},
      {"signed with another secret", body,
       devserver::cloud::HmacSha256Hex(server().backend().config().FindApp("10002")->secret, body),
       reason::kBadSignature},
      {"unknown application",
       R"({"appId":"99999","service":"authentication","operation":"AUTHENTICATE","data":{}})",
       c.Sign(
           R"({"appId":"99999","service":"authentication","operation":"AUTHENTICATE","data":{}})"),
       reason::kBadSignature},
      {"not JSON", "{oops", c.Sign("{oops"), reason::kMalformed},
  };
  for (const Case& k : cases) {
    const HttpResult r = c.Post(k.body, k.signature);
    // These refusals travel inside the JSON body; the HTTP status stays 200.
    ASSERT_EQ(r.status, 200) << k.what;
    EXPECT_EQ(ReasonOf(Json::parse(r.body)), k.reason) << k.what;
  }
  // Upper-case hex is the same signature.
  std::string upper = c.Sign(body);
  // The cast to unsigned char is needed because std::toupper is undefined for negative values
  // other than EOF. Digits pass through unchanged.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The same body was refused above with other signatures, so its content was never the reason.
  EXPECT_EQ(Json::parse(c.Post(body, upper).body)["status"], 200);
}

TEST_F(AuthTest, UnknownOperationsAndScriptsAreRefused) {
  BcClient user = NewUser("device-1");
  // Both calls are made with a live session, so what's refused is the name of the operation or
  // script and not the caller.
  for (const Json& answer :
       {user.Call("nothing", "NOTHING"), user.RunScript("root/events/none/none_here")}) {
    EXPECT_EQ(ReasonOf(answer), reason::kUnknownOperation) << answer.dump();
    EXPECT_EQ(answer.value("status", 0), 404) << answer.dump();
  }
}

TEST_F(AuthTest, NoPasswordOrSessionIsKeptOrLoggedInTheClear) {
  BcClient user = Client();
  ASSERT_EQ(user.Email("nour@example.com", "Tr1cky-Pa55", true)["status"], 200);
  // Uses the session once more, so its id has also passed through an ordinary call before the
  // files and the log are searched.
  ASSERT_EQ(user.RunScript("root/events/user/user_load")["status"], 200);
  // Stopped first, so the files are read when the server no longer writes to them.
  server().Stop();
  std::string stored;
  // Joins the files of the directory into one string, read as binary so that their bytes aren't
  // translated. The iterator doesn't descend into subdirectories.
  for (const auto& f : std::filesystem::directory_iterator(dir())) {
    std::ifstream in(f.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    stored += s.str();
  }
  EXPECT_EQ(stored.find("Tr1cky-Pa55"), std::string::npos);
  EXPECT_EQ(stored.find(user.session_id), std::string::npos);
  const std::string log = AllLog();
  // Proves that the log recorded the sign-in; without it the checks below would also pass on an
  // empty log.
  EXPECT_NE(log.find("signed in"), std::string::npos);
  EXPECT_EQ(log.find("Tr1cky-Pa55"), std::string::npos);
  EXPECT_EQ(log.find(user.session_id), std::string::npos);
  // The address is looked for in the log only, since the account's own data carries it.
  EXPECT_EQ(log.find("nour@example.com"), std::string::npos);
}

// The parameter is the reason code expected in the answer, and Adjust picks the matching mode from
// it.
class MaintenanceTest : public ServerTest, public ::testing::WithParamInterface<int> {
 protected:
  void Adjust(devserver::cloud::ServerConfig& c) override {
    // The base settings go in first, so that the maintenance mode set next isn't overwritten by
    // them.
    ServerTest::Adjust(c);
    // Any code other than kAppDisabled selects kUnderMaintenance, so a further code in the list
    // below would also need a branch here.
    c.maintenance = GetParam() == reason::kAppDisabled
                        ? devserver::cloud::Maintenance::kAppDisabled
                        : devserver::cloud::Maintenance::kUnderMaintenance;
  }
};

TEST_P(MaintenanceTest, EveryRequestGetsTheSwitchsCode) {
  BcClient c = Client();
  // The same sign-in succeeds on a server without the switch, so the code comes from the mode and
  // not from the request.
  EXPECT_EQ(ReasonOf(c.Anonymous("device-1")), GetParam());
  // The configuration stays reachable so the client can start and tell the user.
  EXPECT_EQ(HttpCall(port(), "GET", "/config?platform=android&version=1.0.0").status, 200);
}

// A TEST_P body runs only for the values listed here, once for each.
INSTANTIATE_TEST_SUITE_P(Switch, MaintenanceTest,
                         ::testing::Values(reason::kAppDisabled, reason::kMaintenance));

}  // namespace
}  // namespace devtest
