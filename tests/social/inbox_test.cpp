/*
 * Checks inbox messages in both directions: JSON records become admin and player messages through
 * JSONDataFetcher, and InboxMessagesJson turns messages back into records that must read the same.
 * Conversation history travels as text lines, so the line format is tested on its own before the
 * records that contain it. Damaged records throw when read singly, while a whole admin inbox drops
 * the bad entry and keeps the rest. The last test moves the engine clock by hand, because
 * comparing two conversations depends on time as well as on content.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/equips.h"
#include "account/json_data_fetcher.h"
#include "account/user.h"
#include "account/user_model_test_support.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "engine/time.h"
#include "services/json.h"
#include "social/inbox/inbox_json.h"
#include "social/inbox/inbox_message.h"
#include "social/photos/album_photo.h"

namespace {

class InboxTest : public user_model_testing::UserModelTest {
 protected:
  // The JSON is dumped to text first, so a record passes through serialisation and parsing before
  // the fetcher sees it.
  static BCGSData Bag(const Json& j) { return BCGSData(j.dump()); }
  // Read once when the fixture is built, so records and expected values within a test share the
  // same millisecond. It does not follow later changes to the engine clock.
  const int64_t now = engine::Clock::UtcNowMs();
  // A conversation whose last line the server dated at the test's start.
  std::shared_ptr<PlayerMessage> Conversation(const std::string& name, int avatar = 4) const {
    // The same date goes to the message and to its single line, so two conversations made at
    // different moments of a test still carry equal dates.
    const DateTime sent(now, DateTimeKind::Utc);
    return std::make_shared<PlayerMessage>("p-100", sent, false, avatar, 2, name, nullptr,
                                           std::vector<PlayerMsgData>{{false, "hi", sent}}, 1);
  }
};

TEST_F(InboxTest, AdminRecordsReadWithTheirDefaults) {
  // The flags are numbers, and they are not read alike: a `read` of 2 counts as read here, while
  // an `isClaimed` of 2 in the second record does not count as claimed.
  auto full = JSONDataFetcher::CreateAdminMessage(
      Bag({{"createdDate", now},
           {"read", 2},
           {"isClaimed", 1},
           {"title", "Eid gift"},
           {"content", "Enjoy"},
           {"expiresAfter", 72},
           {"rewards", {{{"type", "money"}, {"currency", "gems"}, {"amount", 25}}}},
           {"mentionedUserData",
            {{"summaryFriendData", {{"playerId", "p-9"}, {"avatarIndex", 3}, {"frameIndex", 1}}},
             {"profileName", "Noura"}}}}),
      "msg-1");
  EXPECT_EQ(full->MessageID(), "msg-1");
  EXPECT_EQ(full->LastSentDate().MillisecondsSinceEpoch(), now);
  EXPECT_TRUE(full->IsRead());
  EXPECT_TRUE(full->IsClaimed());
  EXPECT_EQ(full->Title(), "Eid gift");
  EXPECT_EQ(full->ExpiryHours(), 72);
  ASSERT_EQ(full->Rewards().size(), 1u);
  // The id is put together from the reward's fields. This record gives no rarity, which appears as
  // r0, followed by the currency.
  EXPECT_EQ(full->Rewards()[0]->GetRewardID(), "reward_r0_gems");
  ASSERT_TRUE(full->MentionedUser());
  EXPECT_EQ(full->MentionedUser()->Name, "Noura");

  // Rewards and title are absent and the mentioned user is an explicit null. None of these is an
  // error: they read as an empty list, an unset title and no user.
  auto bare = JSONDataFetcher::CreateAdminMessage(Bag({{"createdDate", now},
                                                       {"read", 0},
                                                       {"isClaimed", 2},
                                                       {"expiresAfter", 1},
                                                       {"mentionedUserData", nullptr}}),
                                                  "msg-2");
  EXPECT_FALSE(bare->IsRead());
  EXPECT_FALSE(bare->IsClaimed());
  EXPECT_TRUE(bare->Rewards().empty());
  EXPECT_FALSE(bare->MentionedUser());
  // A missing title stays unset and does not become an empty text, so code that uses it must check
  // first.
  EXPECT_FALSE(bare->Title());

  for (const char* key : {"createdDate", "read", "expiresAfter"}) {
    // The record is rebuilt for each key, so exactly one of the three is missing at a time. It has
    // no `isClaimed` either, but that key is optional: "m1" in the inbox answer below is read
    // without it.
    Json record{{"createdDate", now}, {"read", 0}, {"expiresAfter", 1}};
    record.erase(key);
    EXPECT_THROW(JSONDataFetcher::CreateAdminMessage(Bag(record), "m"), DataError) << key;
  }
}

TEST_F(InboxTest, HistoryLinesKeepTheirWholeText) {
  struct Case {
    const char* line;
    bool ok, mine;
    int64_t ms;
    const char* text;
  };
  // A line is flag@milliseconds@text, and only the first two @ separate fields: "0@1000@a@b" gives
  // flag 0, time 1000 and text "a@b". The text may be empty, but the second @ must be there, so
  // "1@1000" is refused. The flag and the time must be numbers. A flag of 2 is accepted and means
  // the line is not the player's own.
  const Case cases[] = {
      {"1@1000@hi", true, true, 1000, "hi"},
      {"0@1000@a@b", true, false, 1000, "a@b"},
      {"1@1767225600000@write to abu.fahad@example.com", true, true, 1767225600000,
       "write to abu.fahad@example.com"},
      {"2@5@", true, false, 5, ""},
      {"x@1000@hi", false, false, 0, ""},
      {"1@soon@hi", false, false, 0, ""},
      {"1@1000", false, false, 0, ""},
  };
  for (const auto& c : cases) {
    auto line = PlayerMsgData::FromHistoryLine(c.line);
    // Stops the test on a mismatch, because the checks below dereference the parsed line.
    ASSERT_EQ(line.has_value(), c.ok) << c.line;
    // For refused lines the remaining columns of the table are fillers and are not compared.
    if (!line) continue;
    EXPECT_EQ(line->IsMine, c.mine) << c.line;
    EXPECT_EQ(line->Date.MillisecondsSinceEpoch(), c.ms) << c.line;
    EXPECT_EQ(line->Content, c.text) << c.line;
    // Writing normalises the flag and leaves the rest untouched: "2@5@" comes back as "0@5@". The
    // expected text is therefore the input with just its first character replaced.
    EXPECT_EQ(line->ToHistoryLine(), std::string(c.line).replace(0, 1, c.mine ? "1" : "0"));
  }
}

TEST_F(InboxTest, ConversationsTakeTheLastLinesDateAndOneUnread) {
  Json record{{"history", {"0@1000@salam", "1@2000@ahlan", "0@3000@yalla?"}},
              {"read", 1},
              {"playerData",
               {{"summaryFriendData", {{"avatarIndex", 4}, {"frameIndex", 2}}},
                {"playerId", "p-100"},
                {"profileName", "Sara"},
                {"pic", "https://cdn.example.com/p/p100.webp"},
                {"aiType", "aiUsers"}}}};
  auto message = JSONDataFetcher::CreatePlayerMessage(Bag(record), "p-100");
  // The record has no date of its own; 3000 comes from the last history line, "0@3000@yalla?".
  EXPECT_EQ(message->LastSentDate().MillisecondsSinceEpoch(), 3000);
  // The unread number is not a count of the other player's lines, of which there are two here, and
  // it is 1 even though the record is marked as read.
  EXPECT_EQ(message->NonReadMsgsNum(), 1);
  EXPECT_TRUE(message->IsRead());
  ASSERT_EQ(message->History()->size(), 3u);
  EXPECT_TRUE((*message->History())[1].IsMine);
  const auto& other = *message->PlayerInMsg();
  EXPECT_EQ(other.ID, "p-100");
  EXPECT_EQ(other.Name, "Sara");
  EXPECT_EQ(other.AIType, AITypes::aiUsers);
  EXPECT_EQ(other.Equips->FrameIndex, 2);
  EXPECT_EQ(other.ProfilePic->Url, "https://cdn.example.com/p/p100.webp");

  // One way to spoil a good record. `apply` edits the copy it is given, and `name` identifies the
  // case when a check fails.
  struct Damage {
    const char* name;
    std::function<void(Json&)> apply;
  };
  // A conversation is accepted whole or not at all. One malformed line among three good ones is
  // enough to throw, and so is an empty history, which would leave no last line to take the date
  // from.
  const Damage damages[] = {
      {"no history", [](Json& r) { r.erase("history"); }},
      {"empty history", [](Json& r) { r["history"] = Json::array(); }},
      {"malformed line", [](Json& r) { r["history"][1] = "one@2000@x"; }},
      {"no read", [](Json& r) { r.erase("read"); }},
      {"no player", [](Json& r) { r.erase("playerData"); }},
      {"no summary", [](Json& r) { r["playerData"].erase("summaryFriendData"); }},
      {"no frame", [](Json& r) { r["playerData"]["summaryFriendData"].erase("frameIndex"); }},
  };
  for (const auto& d : damages) {
    // A fresh copy for each case, so that the damages do not add up and hide which one caused the
    // throw.
    Json damaged = record;
    d.apply(damaged);
    EXPECT_THROW(JSONDataFetcher::CreatePlayerMessage(Bag(damaged), "p-100"), DataError) << d.name;
  }
}

TEST_F(InboxTest, TheInboxAnswerKeepsItsReadableMessages) {
  // "m2" lacks two of the required keys. Read alone it would throw; inside the inbox answer it is
  // logged and skipped, so two of the three messages remain.
  Json admin{{"m1", {{"createdDate", now}, {"read", 0}, {"expiresAfter", 24}, {"title", "one"}}},
             {"m2", {{"read", 0}}},
             {"m3", {{"createdDate", now}, {"read", 1}, {"expiresAfter", 24}, {"title", "three"}}}};
  auto messages = JSONDataFetcher::CreateAdminInboxMessages(Bag(admin));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]->MessageID(), "m1");
  EXPECT_EQ(messages[1]->Title(), "three");
  EXPECT_TRUE(LogContains("An unreadable admin message was left out"));
  // An answer without messages is an empty list, not an error.
  EXPECT_TRUE(JSONDataFetcher::CreatePlayerInboxMessages(BCGSData("{}")).empty());
}

TEST_F(InboxTest, RecordsRoundTrip) {
  auto mentioned =
      std::make_shared<User>("p-9", "Noura", "NR55", "noura@example.com",
                             std::string("https://cdn.example.com/p/p9.webp"), 3, 1, 4, 2);
  RewardsList rewards{
      std::make_shared<Reward>(Json::parse(
          R"({"type":"vgood","itemId":"avatar_12","amount":2,"rarity":2,"expiryMins":60})")),
      std::make_shared<Reward>(
          Json::parse(R"({"type":"stats","statCategory":"rankPoints","amount":15})"))};
  AdminMessage admin("msg-7", DateTime(now, DateTimeKind::Utc), true, "Weekly cup",
                     "Questions? Write to support@example.com", 48, rewards, false, mentioned);
  // The id is handed over beside the record, just as in the inbox answer, where it is the key and
  // not part of the value.
  auto adminBack = JSONDataFetcher::CreateAdminMessage(
      Bag(InboxMessagesJson::AdminMessageRecord(admin)), "msg-7");
  EXPECT_EQ(adminBack->Content(), admin.Content());
  EXPECT_EQ(adminBack->Title(), admin.Title());
  EXPECT_EQ(adminBack->LastSentDate(), admin.LastSentDate());
  EXPECT_EQ(adminBack->ExpiryHours(), 48);
  EXPECT_TRUE(adminBack->IsRead());
  ASSERT_EQ(adminBack->Rewards().size(), 2u);
  // Built from rarity 2 and item id "avatar_12", so a rarity or item id lost on the way would
  // change this text.
  EXPECT_EQ(adminBack->Rewards()[0]->GetRewardFullID(), "reward_r2_avatar_12");
  EXPECT_EQ(adminBack->Rewards()[0]->Entity->ExpiryMins, 60);
  EXPECT_EQ(adminBack->Rewards()[1]->Entity->Amount, 15);
  ASSERT_TRUE(adminBack->MentionedUser());
  EXPECT_EQ(adminBack->MentionedUser()->ShortCode, "NR55");
  EXPECT_EQ(adminBack->MentionedUser()->Equips->BadgeIndex, 4);
  EXPECT_EQ(adminBack->MentionedUser()->ProfilePic->Url, "https://cdn.example.com/p/p9.webp");
  // The summary other players read carries no e-mail address.
  EXPECT_EQ(InboxMessagesJson::AdminMessageRecord(admin).dump().find("noura@"), std::string::npos);

  // The texts contain the separator itself. The second line is stored as "0@2000@@@ ok @" and must
  // split back into flag 0, time 2000 and "@@ ok @". The third checks text outside ASCII.
  std::vector<PlayerMsgData> lines{
      {true, "my mail is abu.fahad@example.com", DateTime(1000, DateTimeKind::Utc)},
      {false, "@@ ok @", DateTime(2000, DateTimeKind::Utc)},
      {true, "يلا بلوت", DateTime(3000, DateTimeKind::Utc)}};
  // The message date equals that of the last line, since a conversation read back takes its date
  // from there.
  PlayerMessage player("p-100", DateTime(3000, DateTimeKind::Utc), false, 4, 2, "Sara",
                       std::make_shared<Social::Photos::AlbumPhoto>("p-100", "https://x/p.webp"),
                       lines, 1);
  player.PlayerInMsg()->AIType = AITypes::aiBots;
  auto playerBack = JSONDataFetcher::CreatePlayerMessage(
      Bag(InboxMessagesJson::PlayerMessageRecord(player)), "p-100");
  // The loop below indexes the returned history by the size of the original, so the sizes must
  // agree first.
  ASSERT_EQ(playerBack->History()->size(), 3u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ((*playerBack->History())[i].Content, lines[i].Content);
    EXPECT_EQ((*playerBack->History())[i].IsMine, lines[i].IsMine);
    EXPECT_EQ((*playerBack->History())[i].Date, lines[i].Date);
  }
  EXPECT_EQ(playerBack->PlayerInMsg()->Name, "Sara");
  EXPECT_EQ(playerBack->PlayerInMsg()->AIType, AITypes::aiBots);
  EXPECT_EQ(playerBack->PlayerInMsg()->ProfilePic->Url, "https://x/p.webp");
  EXPECT_FALSE(playerBack->IsRead());
}

TEST_F(InboxTest, EqualityMeasuresAnewOnEveryComparison) {
  auto cached = Conversation("Sara");
  EXPECT_TRUE(cached->Equals(*Conversation("Sara")));
  // Only the clock moves; the conversations built below still carry the dates from `now`. The next
  // comparison therefore fails because of the 10,000 ms that have passed, not because of different
  // content.
  engine::Clock::SetUtcNowMs(now + 10'000);
  EXPECT_FALSE(cached->Equals(*Conversation("Sara")));
  // A second comparison right after measures from the first.
  EXPECT_TRUE(cached->Equals(*Conversation("Sara")));

  // Built after the clock moved, which then stays put, so that name, avatar, partial message and
  // read state are what differs below.
  auto fresh = Conversation("Sara");
  EXPECT_FALSE(fresh->Equals(*Conversation("Sara K.")));
  EXPECT_FALSE(fresh->Equals(*Conversation("Sara", 5)));
  auto partial = Conversation("Sara");
  partial->SetLastPartialMsg("typing");
  EXPECT_FALSE(fresh->Equals(*partial));
  auto read = Conversation("Sara");
  read->SetIsRead(true);
  EXPECT_FALSE(fresh->Equals(*read));

  AdminMessage admin("m", DateTime::UtcNow(), false, "t", "c", 1, {}, false, nullptr);
  AdminMessage same("m", DateTime::UtcNow(), false, "other title", "c", 1, {}, false, nullptr);
  // Admin messages with the same id are equal although their titles differ; a different id makes
  // them unequal.
  EXPECT_TRUE(admin.Equals(same));
  AdminMessage other("m2", DateTime::UtcNow(), false, "t", "c", 1, {}, false, nullptr);
  EXPECT_FALSE(admin.Equals(other));
}

}  // namespace
