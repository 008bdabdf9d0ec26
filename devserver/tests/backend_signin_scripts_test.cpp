/*
 * Checks two things around sign-in: the reminders added to the authentication answer, and the
 * claiming of promo codes. The promo test follows one user through a paid claim, a row of refusals
 * and a restart, measuring the wallet through user_load, while a second user shows that claims are
 * kept per user.
 */
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "scripts/signin_scripts.h"

namespace devtest {
namespace {

class SignInScriptsTest : public ServerTest {};

TEST_F(SignInScriptsTest, TheAuthenticationAnswerCarriesTheComeBackReminders) {
  BcClient c = Client();
  const Json answer = c.Anonymous("anon-reminders");
  ASSERT_EQ(answer.value("status", 0), 200) << answer.dump();
  const Json& reminders = answer["data"]["schedNotifsData"];
  ASSERT_TRUE(reminders.is_array());
  // Must stop the test on failure, since elements 0 and 2 are read below.
  ASSERT_EQ(reminders.size(), 3u);
  EXPECT_EQ(reminders[0]["id"], "noLogin_1");
  for (const char* key :
       {"id", "title", "body", "hour", "minute", "repeatMins", "maxRepeats", "smallIcon",
        "largeIcon", "channelId", "channelName", "channelDescription", "isUTC"}) {
    EXPECT_TRUE(reminders[2].contains(key)) << key;
  }
  EXPECT_TRUE(answer["data"].contains("userData"));  // the standard answer is kept
}

TEST_F(SignInScriptsTest, APromoCodePaysOncePerUserAndRefusesWhatItDoesNotKnow) {
  const char* kScript = "/root/events/promo_codes/promoCode_claim";
  BcClient first = NewUser("anon-promo-1");
  // Loads the user anew on each call, so it shows the balance the server holds and not a figure
  // from the claim's own answer.
  const auto coins = [&](BcClient& c) {
    return c
        .RunScript("root/events/user/user_load")["data"]["response"]["userData"]["wallet"]["coins"]
                                                ["balance"]
        .get<int64_t>();
  };
  const int64_t before = coins(first);
  // The blanks around the code are ignored. The plain WELCOME in the first refusal then counts as
  // claimed, so both spellings are one code.
  const Json claimed = first.RunScript(kScript, {{"promoCode", " WELCOME "}});
  ASSERT_EQ(claimed.value("status", 0), 200) << claimed.dump();
  EXPECT_EQ(claimed["data"]["response"]["rewards"][0]["amount"], 500);
  EXPECT_EQ(coins(first), before + 500);

  struct Case {
    const char* code;
    int error;
  };
  const Case refusals[] = {
      {"WELCOME", devserver::scripts::kPromoCodeClaimed},
      {"NOPE", devserver::scripts::kUnknownPromoCode},
      {"", devserver::scripts::kUnknownPromoCode},
      {"SUMMER2025", devserver::scripts::kPromoCodeExpired},
  };
  for (const Case& r : refusals) {
    SCOPED_TRACE(r.code);
    const Json answer = first.RunScript(kScript, {{"promoCode", r.code}});
    // Compares the whole response: a refusal carries the error and nothing else, so no rewards may
    // appear beside it.
    EXPECT_EQ(answer["data"]["response"], Json({{"error", r.error}}));
  }
  // One payment of 500 in total, after one good claim and four refusals.
  EXPECT_EQ(coins(first), before + 500);

  // Another user may claim the same code; the claims survive a restart.
  BcClient second = NewUser("anon-promo-2");
  EXPECT_TRUE(second.RunScript(kScript, {{"promoCode", "WELCOME"}})["data"]["response"].contains(
      "rewards"));
  Restart();
  BcClient again = Client();
  // Signs in to the first user's profile again; a new profile could still claim the code.
  ASSERT_EQ(again.Anonymous("anon-promo-1", first.profile_id).value("status", 0), 200);
  EXPECT_EQ(again.RunScript(kScript, {{"promoCode", "WELCOME"}})["data"]["response"]["error"],
            devserver::scripts::kPromoCodeClaimed);
}

}  // namespace
}  // namespace devtest
