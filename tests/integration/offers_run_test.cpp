#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "foundation/home_menu.h"
#include "foundation/one_time_popups.h"
#include "foundation/timer.h"
#include "integration/program_run_fixture.h"
#include "store/offers/offer.h"
#include "store/offers/offers_menu.h"
#include "store/offers/offers_popups_manager.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace integration {
namespace {

// The offers of the whole program against the local server, through taps: the home
// screen's offers button lists the offers the server serves for now (the seed's ended one
// left out), each with the countdown of its server window, and their posters open one
// after another, once per login.
class OffersRunTest : public ProgramRunTest {
 protected:
  static std::vector<UI_OfferIconItem*> Icons(OffersMenu* menu) {
    std::vector<UI_OfferIconItem*> icons;
    for (engine::Transform* child : menu->g_offers->transform().children())
      if (auto* icon = child->gameObject().GetComponent<UI_OfferIconItem>()) icons.push_back(icon);
    return icons;
  }
  static OfferPopup* Poster(const std::string& ticket) { return FindOfferPoster(ticket); }
  static ui::Button* CloseOf(OfferPopup* poster) {
    return poster && !poster->b_closeBtns.empty() ? poster->b_closeBtns[0].get() : nullptr;
  }
};

TEST_F(OffersRunTest, TheOffersButtonListsTheServersOffersWithTheirTimersAndPosters) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // The phone's clock is the server's.
  engine::Clock::SetUtcNowMs(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count());
  HomeMenu* home = engine::FindObjectOfType<HomeMenu>();
  ASSERT_TRUE(home);
  engine::Transform* button = home->transform().Find("Offers");
  ASSERT_TRUE(button);
  auto* menu = engine::FindObjectOfType<OffersMenu>();
  ASSERT_TRUE(menu);
  TapOn(button->gameObject().GetComponent<ui::Button>());
  EXPECT_TRUE(menu->IsOpen);
  ASSERT_TRUE(PumpUntil([&] { return Icons(menu).size() == 2; }, 30));

  std::vector<std::string> tickets;
  for (UI_OfferIconItem* icon : Icons(menu)) tickets.push_back(icon->GetOfferTicketID());
  EXPECT_EQ(tickets, (std::vector<std::string>{"offer_starter", "offer_weekend"}));
  UI_OfferIconItem* starter = Icons(menu)[0];
  EXPECT_EQ(starter->l_offerName->term, "MM_OFFER_ICON_NAME_offer_starter");
  // The countdown runs to the end of the server's window: its start plus 876000 hours.
  ASSERT_TRUE(starter->cmp_timer->IsCountingDown());
  const double expected =
      (1767225600000.0 + 876000.0 * 3600000.0 - double(engine::Clock::UtcNowMs())) / 1000.0;
  EXPECT_NEAR(starter->cmp_timer->CurrentSpanValue().TotalSeconds(), expected, 60);
  EXPECT_FALSE(starter->offer->IsExpired());
  EXPECT_FALSE(Icons(menu)[1]->offer->IsExpired());  // no end

  // The posters, one after another.
  ASSERT_TRUE(PumpUntil([&] { return Poster("offer_starter")->IsOpen; }, 30));
  EXPECT_FALSE(Poster("offer_weekend")->IsOpen);
  TapOn(CloseOf(Poster("offer_starter")));
  ASSERT_TRUE(PumpUntil([&] { return Poster("offer_weekend")->IsOpen; }, 30));
  EXPECT_TRUE(OffersPopupsManager::Instance()->OffersDisplayed);
  TapOn(CloseOf(Poster("offer_weekend")));
  ASSERT_TRUE(PumpUntil([&] { return !Poster("offer_weekend")->IsOpen; }, 30));

  // Once per login: the list again, no poster. The info button still opens one.
  menu->Close();
  Frames(5);
  // The menu shows the icons of the last list until the server's answer replaces them: a
  // tap on an icon replaced between its press and its release is no click.
  engine::Ref<UI_OfferIconItem> shown(Icons(menu)[0]);
  TapOn(button->gameObject().GetComponent<ui::Button>());
  ASSERT_TRUE(PumpUntil([&] { return !shown && Icons(menu).size() == 2; }, 30));
  Frames(30);
  EXPECT_FALSE(Poster("offer_starter")->IsOpen);
  TapOn(Icons(menu)[1]->b_info.get());
  EXPECT_TRUE(PumpUntil([&] { return Poster("offer_weekend")->IsOpen; }, 30));
}

}  // namespace
}  // namespace integration
