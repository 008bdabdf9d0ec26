/*
 * Names the callback signatures that asynchronous work uses to hand back results, so that requests
 * and their callers agree on one shape for each kind of answer. Where an operation can fail, the
 * error comes first and the results follow it. Errors, strings, lists and maps arrive by const
 * reference, so a receiver that needs them after the call must copy them; shared pointers arrive
 * by value and can simply be kept. The aliases are plain std::function types, so an empty one
 * throws std::bad_function_call when called and must be tested first if it is optional.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/match_enums.h"
#include "data/ordered_map.h"
#include "foundation/error.h"
#include "services/json.h"

namespace ui {
// A forward declaration is enough because a shared_ptr to an incomplete type may appear in a
// function signature. Code that looks inside the texture has to include its full definition.
struct Texture2D;
}
namespace services {
class AudioClip;
}
namespace Leaderboards {
// Declared in its own namespace so that the alias below, written as Leaderboards::Leaderboard,
// names this class.
class Leaderboard;
}
// These declarations must stay at global scope. Moved into CustomDelegates, they would introduce
// new types such as CustomDelegates::User, and callbacks taking the global classes would no longer
// match the aliases.
class User;
class RoomInfo;
class ArenaInfo;
class Reward;
class VGood;
class Price;
class CollectionItem;
class Challenge;
class GameData;
class GSData;
// Passed only as a raw pointer, so receivers don't own the events and must not delete them.
class GSUnityEvent;

// The callbacks through which requests and other asynchronous work report. In every
// member with an error, the error is empty exactly when the operation succeeded; the
// results mean something only then.
namespace CustomDelegates {

using ErrorResult = std::optional<Error>;

using EmptyDelegate = std::function<void()>;
using BoolDelegate = std::function<void(bool value)>;
using StringDelegate = std::function<void(const std::string& value)>;
using TwoBoolDelegate = std::function<void(bool val1, bool val2)>;
// Empty when a download failed.
using Texture2DDelegate = std::function<void(std::shared_ptr<ui::Texture2D> texture)>;
using AudioClipDelegate = std::function<void(std::shared_ptr<services::AudioClip> audioClip)>;
using ChallengeRoomDelegate = std::function<void(std::shared_ptr<RoomInfo> roomInfo,
                                                 ChallengeStatus chalStatus, GameType chalType)>;
using DefaultErrorDelegate = std::function<void(const ErrorResult& errorMsg)>;
using StringErrorDelegate =
    std::function<void(const ErrorResult& errorMsg, const std::string& str)>;
using BoolErrorDelegate = std::function<void(const ErrorResult& errorMsg, bool boolean)>;
using IntegerErrorDelegate = std::function<void(const ErrorResult& errorMsg, int32_t integer)>;
using IntegerTwoErrorDelegate =
    std::function<void(const ErrorResult& errorMsg, int32_t int1, int32_t int2)>;
using GSUserErrorDelegate =
    std::function<void(const ErrorResult& errorMsg, std::shared_ptr<User> user)>;
using GSUserErrorListDelegate = std::function<void(
    const ErrorResult& errorMsg, const std::vector<std::shared_ptr<User>>& userList)>;
using ArenaInfoErrorDelegate =
    std::function<void(const ErrorResult& errorMsg, std::shared_ptr<ArenaInfo> arenaInfo)>;
using RewardsErrorDelegate = std::function<void(
    const ErrorResult& errorMsg, const std::vector<std::shared_ptr<Reward>>& rewards)>;
using VGoodErrorDelegate =
    std::function<void(const ErrorResult& errorMsg, std::shared_ptr<VGood> vgood,
                       const std::vector<std::shared_ptr<Price>>& prices)>;
using RoomInfoErrorDelegate =
    std::function<void(const ErrorResult& errorMsg, std::shared_ptr<RoomInfo> roomInfo)>;
using RoomsListErrorDelegate = std::function<void(
    const ErrorResult& errorMsg, const std::vector<std::shared_ptr<RoomInfo>>& roomsInfos)>;
using ChallengeRoomErrorDelegate = std::function<void(
    const ErrorResult& errorMsg, std::shared_ptr<RoomInfo> roomInfo, ChallengeStatus chalStatus)>;
using CollectionsErrorDelegate =
    std::function<void(const ErrorResult& errorMsg,
                       const OrderedMap<std::string, std::shared_ptr<CollectionItem>>& products)>;
using LeaderboardErrorDelegate = std::function<void(
    const ErrorResult& errorMsg, std::shared_ptr<Leaderboards::Leaderboard> leaderboard)>;
using JsonDataErrorDel = std::function<void(const ErrorResult& errorMsg, const Json& data)>;
// Per requested position: the challenge, the match events and their records; empty
// positions had no message. The events are the processor's own, hence pointers.
using LostMsgsRetrievedDel =
    std::function<void(const std::vector<std::shared_ptr<Challenge>>& chalObjs,
                       const std::vector<std::vector<GSUnityEvent*>>& lostMsgsEvents,
                       const std::vector<std::vector<std::shared_ptr<GameData>>>& lostGameDataObjs,
                       const std::vector<std::shared_ptr<GSData>>& lostMsgsGSObject)>;

}  // namespace CustomDelegates
