/*
 * Applies rewards to a user's statistics, wallet or inventory by switching on Type and casting the
 * entity to the class that belongs to it. The list overloads pass their entries one by one to the
 * single ones. Reward can pay a given user, while Consume works on the signed-in user alone. A
 * missing entity, a mismatched class or an absent part of the user model skips that entry without
 * throwing, and the rest of the list goes on.
 */
#include "progression/reward_manager.h"

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/wallet.h"
#include "engine/log.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "store/money_entity.h"

namespace {

// A null reward and one without an entity are treated alike. It must run before EntityAs, which
// dereferences the reward.
bool HasEntity(const std::shared_ptr<Reward>& reward) {
  if (reward && reward->Entity) return true;
  // A reward of a kind this client does not know arrives without an entity.
  engine::Debug::LogWarning("A reward without an entity was skipped");
  return false;
}

// The result shares ownership with the reward, so no copy of the entity is made. It is null after
// a mismatch, and callers must test it.
template <class T>
std::shared_ptr<T> EntityAs(const std::shared_ptr<Reward>& reward) {
  auto entity = std::dynamic_pointer_cast<T>(reward->Entity);
  if (!entity) engine::Debug::LogError("A reward whose entity does not match its type was skipped");
  return entity;
}

}  // namespace

void RewardManager::Reward(const std::vector<std::shared_ptr<::Reward>>& rewards,
                           const std::shared_ptr<User>& userInstance) {
  for (const auto& reward : rewards) Reward(reward, userInstance);
}

void RewardManager::Reward(const std::shared_ptr<::Reward>& reward,
                           const std::shared_ptr<User>& userInstance) {
  if (!HasEntity(reward)) return;
  const auto& local = LocalUserLoader::User;
  switch (reward->Type) {
    case RewardType::stats: {
      auto entity = EntityAs<StatsEntity>(reward);
      // Statistics go to the very object passed in, even if it has the signed-in user's id; only
      // money is redirected by id.
      const auto& target = userInstance ? userInstance : local;
      if (!entity || !target || !target->Stats) return;
      target->Stats->UpdateStatBy(entity->StatsCategory, CountOf(entity->Amount));
      return;
    }
    case RewardType::money: {
      auto entity = EntityAs<MoneyEntity>(reward);
      if (!entity) return;
      // A copy of the signed-in user (same id) pays into the signed-in user's own wallet.
      const bool toLocal = !userInstance || (local && userInstance->ID == local->ID);
      // A null userInstance settles toLocal before its ID is read. With nobody signed in, a given
      // user is paid directly and a null one pays nobody.
      const auto& target = toLocal ? local : userInstance;
      if (!target || !target->Wallet) return;
      target->Wallet->UpdateMoneyBy(entity);
      return;
    }
    case RewardType::vgood: {
      auto entity = EntityAs<VGoodEntity>(reward);
      const auto& target = userInstance ? userInstance : local;
      if (!entity || !target || !target->Inventory) return;
      target->Inventory->UpdateVGoodBy(*entity);
      return;
    }
  }
}

void RewardManager::Consume(const std::vector<std::shared_ptr<::Reward>>& consumes) {
  for (const auto& reward : consumes) Consume(reward);
}

void RewardManager::Consume(const std::shared_ptr<::Reward>& reward) {
  if (!HasEntity(reward)) return;
  const auto& local = LocalUserLoader::User;
  // Checked once here so that the cases below can use local without testing it.
  if (!local) {
    engine::Debug::LogError("Nothing to consume from: no user is signed in");
    return;
  }
  switch (reward->Type) {
    case RewardType::stats: {
      auto entity = EntityAs<StatsEntity>(reward);
      // A debit is a grant with the sign turned: consuming 50 passes CountOf(-50) to the same
      // update that Reward uses.
      if (entity && local->Stats)
        local->Stats->UpdateStatBy(entity->StatsCategory, CountOf(-entity->Amount));
      return;
    }
    case RewardType::money: {
      auto entity = EntityAs<MoneyEntity>(reward);
      // Unlike the statistics, the wallet and the inventory have their own debit calls, so the
      // amount keeps its sign.
      if (entity && local->Wallet) local->Wallet->DebitMoney(*entity, 1);
      return;
    }
    case RewardType::vgood: {
      auto entity = EntityAs<VGoodEntity>(reward);
      // The good is found by its id here, whereas a grant passes the whole entity.
      if (entity && local->Inventory)
        local->Inventory->DecrementVGoodBy(entity->ID, CountOf(entity->Amount));
      return;
    }
  }
}
