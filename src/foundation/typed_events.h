/*
 * Gives notifications their own C++ types: empty classes derived from engine::Event, each fixing
 * an argument list and adding no members. Registering and raising come from the base class. Two
 * classes with the same list stay unrelated types, so one cannot be passed where the other is
 * expected. The payload classes are only forward-declared, which is enough for pointers and
 * references; a source that looks inside a payload needs its definition as well.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/currency.h"
#include "data/interaction_type.h"
#include "data/main_menu_btn_type.h"
#include "data/match_enums.h"
#include "data/ordered_map.h"
#include "data/social_url.h"
#include "data/wheel_type.h"
#include "engine/event.h"
#include "services/json.h"

// The system's named events. Each is the engine's event with the listed arguments and
// nothing else; a listener method takes exactly these parameter types. Shared data
// classes travel as shared_ptr, texts and lists by const reference.
namespace engine {
class GameObject;
}
class User;
class RoomInfo;
class VGood;
class AdminMessage;
class PlayerMessage;
class InboxMessage;
class Notificaiton;
class QuestPath;
class Reward;
class VGoodItem_LEGACY;
class Offer;
class MoneyEntity;
// ProjectsList holds Project by value, unlike the other lists, whose elements are shared pointers.
// Naming the vector type needs only this declaration, but code that builds, copies or walks such a
// list must see the full struct.
struct Project;
struct GameInvite;

using UsersList = std::vector<std::shared_ptr<User>>;
using RoomInfosList = std::vector<std::shared_ptr<RoomInfo>>;
using VGoodsList = std::vector<std::shared_ptr<VGood>>;
using RewardsList = std::vector<std::shared_ptr<Reward>>;
using ProjectsList = std::vector<Project>;
using QuestPathsMap = OrderedMap<std::string, std::shared_ptr<QuestPath>>;
using CurrencyMoneyMap = OrderedMap<Currency, std::shared_ptr<MoneyEntity>>;

class RoomInfoEvent : public engine::Event<std::shared_ptr<RoomInfo>> {};
class ChalTypeRoomInfoEvent : public engine::Event<GameType, std::shared_ptr<RoomInfo>> {};
// The list is borrowed for the call. A listener that needs it later must copy the vector, which
// copies the shared pointers and not the users behind them.
class UsersListUpdateUEvent : public engine::Event<const UsersList&> {};
// Swapping two of these integers still compiles, so raiser and listener must agree on their order.
class NumbersUpdatedUEvent : public engine::Event<int32_t, int32_t, int32_t> {};
class FrienshipUpdated : public engine::Event<std::shared_ptr<User>, bool> {};
class RoomsListEvent : public engine::Event<const RoomInfosList&> {};
class StringIntUE : public engine::Event<const std::string&, int32_t> {};
class StoreCategoryByProductUE : public engine::Event<int32_t, std::shared_ptr<VGood>> {};
class VGoodsListUE : public engine::Event<const VGoodsList&> {};
class AdminMessagesUpdated
    : public engine::Event<const std::vector<std::shared_ptr<AdminMessage>>&> {};
class PlayerMessagesUpdated
    : public engine::Event<const std::vector<std::shared_ptr<PlayerMessage>>&> {};
class InboxMsgReceived : public engine::Event<std::shared_ptr<InboxMessage>> {};
class CardPlayed : public engine::Event<int32_t> {};
// A raw pointer keeps nothing alive, so a listener that stores it must allow for the object being
// destroyed later.
class CardCreated : public engine::Event<engine::GameObject*> {};
class JumpToTutStep : public engine::Event<int32_t> {};
class NewNotifAdded : public engine::Event<std::shared_ptr<Notificaiton>> {};
class BoolUE : public engine::Event<bool> {};
class PlayerQuestsUpdated : public engine::Event<const QuestPathsMap&> {};
class QuestPathUpdated : public engine::Event<const std::string&> {};
class OnPlayerRewarded : public engine::Event<const RewardsList&> {};
class OnVersionCodeRetrieved : public engine::Event<const std::string&> {};
class VGoodUpdated : public engine::Event<std::shared_ptr<VGoodItem_LEGACY>> {};
class GameEndUE : public engine::Event<GameType, bool> {};
class GameTypeRoomTierBoolUE : public engine::Event<GameType, RoomTier, bool> {};
class IntUE : public engine::Event<int32_t> {};
class FloatUE : public engine::Event<float> {};
// The pair of StringIntUE in reverse order; a listener method written for one does not fit the
// other.
class IntStringUE : public engine::Event<int32_t, const std::string&> {};
class StringUE : public engine::Event<const std::string&> {};
class ResyncReasonUE : public engine::Event<ResyncReason> {};
class TwoIntegersUE : public engine::Event<int32_t, int32_t> {};
class TwoStringsUE : public engine::Event<const std::string&, const std::string&> {};
class TwoStringsIntUE : public engine::Event<const std::string&, const std::string&, int32_t> {};
class GameTypeUE : public engine::Event<GameType> {};
class GameTypeRoomTierUE : public engine::Event<GameType, RoomTier> {};
class MainMenuBtnTypeUE : public engine::Event<MainMenuBtnType> {};
class GameInteractionUE
    : public engine::Event<InteractionType, const std::string&, const std::string&> {};
class SocialPageVisited : public engine::Event<SocialURL> {};
class OfferUE : public engine::Event<std::shared_ptr<Offer>> {};
class OnPlayerLeveledUp : public engine::Event<int32_t, int32_t, const RewardsList&> {};
class BiddingTypeUE : public engine::Event<BiddingType> {};
class ProjectsListUE : public engine::Event<GameType, const ProjectsList&> {};
class MoneyEntityUE : public engine::Event<std::shared_ptr<MoneyEntity>> {};
// The flag comes after the projects here, whereas GameTypeRoomTierBoolUE has it straight after the
// tier.
class GameTypeRoomTierProjectsBoolUE
    : public engine::Event<GameType, RoomTier, const ProjectsList&, bool> {};
class WheelTypeUE : public engine::Event<LiveEvents::WheelType> {};
class UserUE : public engine::Event<std::shared_ptr<User>> {};
class GameInviteEvent : public engine::Event<const GameInvite&> {};
// A listener's own copy of the map still shares the MoneyEntity objects, so later changes to them
// show in the copy.
class PlayerLevelBalanceDictUE : public engine::Event<int32_t, const CurrencyMoneyMap&> {};
class JsonDataUnityEvent : public engine::Event<const Json&> {};
