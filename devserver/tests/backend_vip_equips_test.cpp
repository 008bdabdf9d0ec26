#include "backend_fixture.h"
#include "cloud/failure.h"
#include "scripts/vip_scripts.h"

namespace devtest {
namespace {

namespace reason = devserver::cloud::reason;

// Goods for a time and the VIP jar, with the testing scripts that stand for the server's
// other jobs.
class VipEquipsTest : public ServerTest {
 protected:
  bool WithTestingScripts() const override { return true; }

  static Json Load(BcClient& c) {
    const Json answer = c.RunScript("root/events/user/user_load");
    EXPECT_EQ(answer["status"], 200) << answer.dump();
    return answer["data"]["response"]["userData"];
  }
  static Json Jar(BcClient& c) {
    const Json answer = c.RunScript("root/events/vip/vip_loadUserData");
    EXPECT_EQ(answer["status"], 200) << answer.dump();
    return answer["data"]["response"]["vipJarData"];
  }
  static Json Equip(BcClient& c, const char* category, int index) {
    return c.RunScript("root/events/user/user_equipItem",
                       {{"equipCategory", category}, {"equipIndex", index}});
  }
  static Json ItemOf(const Json& user, const std::string& defId) {
    for (const Json& item : user["inventory"]["items"])
      if (item["defId"] == defId) return item;
    return nullptr;
  }
};

TEST_F(VipEquipsTest, AGoodForATimeIsWornUntilItsUtcExpiryAndRefusedAfter) {
  BcClient c = NewUser("device-1");
  const int64_t end = kStartMs + 60000;
  ASSERT_EQ(c.RunScript("root/testing/grantItem",
                        {{"defId", "cardBg_01"}, {"quantity", 1}, {"expiryDate", end}})["status"],
            200);
  ASSERT_EQ(Equip(c, "cardBg", 1)["status"], 200);
  Advance(59999);
  EXPECT_EQ(Load(c)["equips"]["cardBgIndex"], 1);
  // At its expiry the good comes off: the category's default is worn again.
  Advance(1);
  const Json user = Load(c);
  EXPECT_EQ(user["equips"]["cardBgIndex"], 0);
  EXPECT_EQ(ItemOf(user, "cardBg_01")["itemData"]["expiryDate"], end);
  EXPECT_EQ(ReasonOf(Equip(c, "cardBg", 1)), reason::kNotOwned);
  // Another category's change keeps the expired one off.
  ASSERT_EQ(Equip(c, "frame", -1)["status"], 200);
  EXPECT_EQ(Load(c)["equips"]["cardBgIndex"], 0);

  // A good whose expiry already passed is never worn.
  ASSERT_EQ(
      c.RunScript("root/testing/grantItem",
                  {{"defId", "roomBg_01"}, {"quantity", 1}, {"expiryDate", kStartMs}})["status"],
      200);
  EXPECT_EQ(ReasonOf(Equip(c, "roomBg", 1)), reason::kNotOwned);
  EXPECT_EQ(Load(c)["equips"]["roomBgIndex"], 0);
}

TEST_F(VipEquipsTest, TheJarFillsUpToItsLimitAndAClaimPaysItsRewardsOnce) {
  BcClient c = NewUser("device-1");
  Json jar = Jar(c);
  EXPECT_EQ(jar["jarLimit"], 5);
  EXPECT_EQ(jar["collectedPoints"], 0);
  EXPECT_FALSE(jar.contains("collectedNewPoint"));
  ASSERT_TRUE(jar["rewards"].is_array());
  EXPECT_EQ(ReasonOf(c.RunScript("root/events/vip/vip_claimJar")), devserver::scripts::kJarNotFull);

  // The extra-point advertisement adds one; the next load tells of it once.
  ASSERT_EQ(c.RunScript("/root/events/ads/ads_claimVipJarAd", {{"adId", "vipJarPoint"}})["status"],
            200);
  jar = Jar(c);
  EXPECT_EQ(jar["collectedPoints"], 1);
  EXPECT_TRUE(jar.contains("collectedNewPoint"));
  EXPECT_FALSE(Jar(c).contains("collectedNewPoint"));

  // Filled past the limit, it holds the limit.
  ASSERT_EQ(c.RunScript("root/testing/addVipJarPoints", {{"points", 9}})["status"], 200);
  EXPECT_EQ(Jar(c)["collectedPoints"], 5);
  const int64_t coins = Load(c)["wallet"]["coins"]["balance"].get<int64_t>();
  const Json claimed = c.RunScript("root/events/vip/vip_claimJar");
  ASSERT_EQ(claimed["status"], 200) << claimed.dump();
  const Json user = Load(c);
  EXPECT_EQ(user["wallet"]["coins"]["balance"].get<int64_t>(), coins + 500);
  // The VIP ticket runs for a day from the claim.
  const Json ticket = ItemOf(user, "ticket_08");
  ASSERT_TRUE(ticket.is_object());
  EXPECT_EQ(ticket["itemData"]["expiryDate"], kStartMs + 1440 * 60000);
  EXPECT_EQ(Jar(c)["collectedPoints"], 0);
  EXPECT_EQ(ReasonOf(c.RunScript("root/events/vip/vip_claimJar")), devserver::scripts::kJarNotFull);
  EXPECT_EQ(Load(c)["wallet"]["coins"]["balance"].get<int64_t>(), coins + 500);
}

}  // namespace
}  // namespace devtest
