/*
 * Keeps the rows of a ranked board and answers questions about them: which medal a row earns, and
 * which row is the local player's. A refresh overwrites rows by position, first rank and score,
 * then the user, and finally cuts off the rows left from a longer list. Each row the board creates
 * points back to it with a raw pointer, through which the row finds the local player's ID.
 */
#include "progression/leaderboards/leaderboard.h"

#include "account/user.h"

namespace Leaderboards {

UserRankType LeaderboardUserEntity::RankType() const {
  if (ScorePoints <= 0) return UserRankType::normal;
  // The medal follows the stored rank, not the row's place in the list, so two rows that both
  // carry rank 1 are both gold.
  switch (Rank) {
    case 1:
      return UserRankType::gold;
    case 2:
      return UserRankType::silver;
    case 3:
      return UserRankType::bronze;
    default:
      return UserRankType::normal;
  }
}

bool LeaderboardUserEntity::IsLocalPlayer() const {
  // A row with no board or no user yet is simply not the local player.
  return Leaderboard && User && Leaderboard->LocalPlayerID == User->ID;
}

void LeaderboardUserEntity::SetGsUser(const std::string& playerId, const std::string& displayName,
                                      int32_t avatarIndex, int32_t frameIndex, int32_t level,
                                      const std::string& profilePicture) {
  // The leading :: is needed because the member User hides the class of that name here.
  User = std::make_shared<::User>(playerId, displayName, "", "", profilePicture, avatarIndex,
                                  frameIndex, -1, -1);
  User->Level = level;
}

Leaderboard::Leaderboard(std::string leaderboardID, std::string localPlayerID,
                         LeaderboardCategory category, Leagues::LeagueRankType leaguesRankType)
    : Category(category),
      LeagueRankType(leaguesRankType),
      LeaderboardID(std::move(leaderboardID)),
      LocalPlayerID(std::move(localPlayerID)) {}

Leaderboard::Leaderboard(LeaderboardCategory category, Leagues::LeagueRankType leaguesRankType,
                         std::string leaderboardID,
                         std::vector<std::shared_ptr<LeaderboardUserEntity>> userEnitites,
                         DateTime resetDate, std::string localPlayerID, int32_t version)
    : Category(category),
      LeagueRankType(leaguesRankType),
      UserEntites(std::move(userEnitites)),
      LeaderboardID(std::move(leaderboardID)),
      LocalPlayerID(std::move(localPlayerID)),
      ResetDate(resetDate),
      Version(version) {}

std::shared_ptr<LeaderboardUserEntity> Leaderboard::LocalPlayerEntity() const {
  for (const auto& row : UserEntites)
    if (row && row->User && row->User->ID == LocalPlayerID) return row;
  return nullptr;
}

bool Leaderboard::LocalPlayerIsFromTop3() const {
  for (size_t i = 0; i < UserEntites.size(); ++i) {
    const auto& row = UserEntites[i];
    // Place in the list decides, not Rank: indexes 0 to 2 count, so a row of rank 3 at index 3
    // gives false.
    if (row && row->User && row->User->ID == LocalPlayerID) return i < 3;
  }
  return true;
}

// An index past the end appends, whatever its value: with 2 rows, index 5 creates row 2. Callers
// therefore count up from 0 without gaps. An updated row keeps its former user until
// UpdateUserAtIndex replaces it, and a new one starts without a user.
void Leaderboard::AddOrUpdateUserEntityAtIndex(size_t index, int32_t rank, int32_t scorePoints) {
  if (index < UserEntites.size() && UserEntites[index]) {
    UserEntites[index]->Rank = rank;
    UserEntites[index]->ScorePoints = scorePoints;
    return;
  }
  UserEntites.push_back(std::make_shared<LeaderboardUserEntity>(this, rank, scorePoints));
}

void Leaderboard::UpdateUserAtIndex(size_t index, std::shared_ptr<User> user) {
  if (index < UserEntites.size() && UserEntites[index])
    UserEntites[index]->SetUser(std::move(user));
}

// Takes the new row count as its index: 0 empties the board, and a count equal to the size changes
// nothing.
void Leaderboard::ClearExtraEntities(size_t fromIndex) {
  if (fromIndex < UserEntites.size())
    UserEntites.erase(UserEntites.begin() + static_cast<std::ptrdiff_t>(fromIndex),
                      UserEntites.end());
}

}  // namespace Leaderboards
