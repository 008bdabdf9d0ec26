/*
 * Turns a lesson's JSON text into a LessonScript and builds the players, room and first deal that
 * the tutorial table needs. Lesson finds the file and hands its text to ParseLesson, which reads
 * the deal and elements and passes each step to Actions; Actions and Action call each other for
 * nested actions. The checking helpers throw on bad input, and Lesson turns that into a log entry
 * and a null result. Parsed scripts and the four players live in function-local statics, so
 * callers share the same objects.
 */
#include "tutorial/tutorial_helper.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "account/user.h"
#include "engine/log.h"
#include "match/game_data.h"
#include "match/player.h"
#include "match/room_info.h"
#include "services/localization.h"

namespace {

using Json = nlohmann::ordered_json;

// Maps the word before the colon in an element's file entry to its kind. ParseLesson rejects a
// word that is not listed here, so a new kind needs an entry before a lesson can use it.
const std::map<std::string, TutElementKind>& Kinds() {
  static const std::map<std::string, TutElementKind> kinds = {
      {"element", TutElementKind::Element},
      {"pointer", TutElementKind::Pointer},
      {"cardsOrder", TutElementKind::CardsOrder},
      {"hukumOrder", TutElementKind::HukumOrder},
      {"orderBtn", TutElementKind::OrderBtn},
      {"colorChoice", TutElementKind::ColorChoice},
      {"doubleChoice", TutElementKind::DoubleChoice},
      {"projectsExplain", TutElementKind::ProjectsExplain},
      {"projectsSelection", TutElementKind::ProjectsSelection},
      {"scoreBoard", TutElementKind::ScoreBoard},
      {"cardPlayOptions", TutElementKind::CardPlayOptions},
      {"dialogue", TutElementKind::Dialogue},
  };
  return kinds;
}

// The list must have exactly the wanted size, and each entry must be a whole number from 0 to 31.
// `what` only names the list in the error text.
std::vector<int32_t> Cards(const Json& list, const char* what, size_t size) {
  if (!list.is_array() || list.size() != size)
    throw std::runtime_error(std::string(what) + " needs " + std::to_string(size) + " cards");
  std::vector<int32_t> out;
  for (const Json& c : list) {
    if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() > 31)
      throw std::runtime_error(std::string(what) + " holds a card outside 0 to 31");
    out.push_back(c.get<int32_t>());
  }
  return out;
}

// The value is compared as 64 bits before it is narrowed. Otherwise 4294967296 would wrap to 0 as
// an int32_t and pass a check for 0 to 3.
int32_t SmallInt(const Json& value, const char* what, int32_t low, int32_t high) {
  if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high)
    throw std::runtime_error(std::string(what) + " must be a whole number from " +
                             std::to_string(low) + " to " + std::to_string(high));
  return value.get<int32_t>();
}

// Declared ahead because Action needs it for nested lists, while its definition calls Action.
std::vector<TutAction> Actions(const Json& list);

// Relies on ordered_json keeping members in file order. With the plain json type the keys would be
// sorted, and the first member would no longer be the one that names the action.
TutAction Action(const Json& a) {
  if (!a.is_object() || a.size() == 0) throw std::runtime_error("an action must be an object");
  TutAction out;
  // The first member names the action; its value is the action's main argument.
  auto first = a.begin();
  out.op = first.key();
  const Json& arg = first.value();
  if (arg.is_string()) out.key = arg.get<std::string>();
  // A number fills both fields where it can: 2 gives seconds 2.0 and value 2, while 1.5 gives
  // seconds 1.5 and leaves value at 0.
  if (arg.is_number()) {
    out.seconds = arg.get<double>();
    if (arg.is_number_integer()) out.value = SmallInt(arg, "an action's number", -1, 1000);
  }
  // A list may mix both sorts: ["short", 3] puts "short" in names and 3 in ints.
  if (arg.is_array())
    for (const Json& e : arg) {
      if (e.is_string())
        out.names.push_back(e.get<std::string>());
      else
        out.ints.push_back(SmallInt(e, "a list entry", -1, 1000));
    }
  if (out.seconds < 0 || out.seconds > 30) throw std::runtime_error("a wait is 0 to 30 s");
  // The optional members are read after the main argument, so a "key" or "value" member replaces
  // what that argument set. The contains checks are needed because operator[] on a const object
  // must not be given a missing key.
  if (a.contains("box")) out.box = a["box"].get<std::string>();
  if (a.contains("key")) out.key = a["key"].get<std::string>();
  if (a.contains("text")) out.text = a["text"].get<std::string>();
  // When the action itself is "arrow" or "show", that member is the main argument handled above
  // and need not be a bool; get<bool> would then throw.
  if (out.op != "arrow" && a.contains("arrow")) out.arrow = a["arrow"].get<bool>();
  if (out.op != "show" && a.contains("show")) out.show = a["show"].get<bool>();
  if (a.contains("seat")) out.seat = SmallInt(a["seat"], "a seat", 0, 3);
  if (a.contains("pos")) out.pos = SmallInt(a["pos"], "a hand position", 0, 7);
  if (a.contains("value")) out.value = SmallInt(a["value"], "a value", -1, 1000);
  if (a.contains("right")) out.right = SmallInt(a["right"], "the right position", 0, 7);
  // Cards and allowed positions are appended to the same ints list, after any numbers from the
  // main argument.
  if (a.contains("cards"))
    for (const Json& e : a["cards"]) out.ints.push_back(SmallInt(e, "a card", 0, 31));
  if (a.contains("allowed"))
    for (const Json& e : a["allowed"]) out.ints.push_back(SmallInt(e, "an allowed position", 0, 7));
  // Nested lists go through the same parser, so the same limits hold at any depth, and an error
  // inside one rejects the lesson.
  if (a.contains("onRight")) out.onRight = Actions(a["onRight"]);
  if (a.contains("onWrong")) out.onWrong = Actions(a["onWrong"]);
  if (a.contains("branches")) {
    if (!a["branches"].is_object()) throw std::runtime_error("\"branches\" must be an object");
    for (auto it = a["branches"].begin(); it != a["branches"].end(); ++it)
      out.branches[it.key()] = Actions(it.value());
  }
  return out;
}

std::vector<TutAction> Actions(const Json& list) {
  if (!list.is_array()) throw std::runtime_error("actions must be a list");
  std::vector<TutAction> out;
  for (const Json& a : list) out.push_back(Action(a));
  return out;
}

}  // namespace

// Built on the first call and kept, so a change made to one of these players is seen by each later
// user of the tutorial table.
const std::array<std::shared_ptr<Player>, 4>& TutorialHelper::Tut_Players() {
  static const std::array<std::shared_ptr<Player>, 4> players = [] {
    std::array<std::shared_ptr<Player>, 4> p;
    auto you =
        std::make_shared<User>("localPlayer", "\xd8\xa3\xd9\x86\xd8\xaa", AITypes::none, 0, 0, -1);
    p[0] = std::make_shared<Player>(you, 0, "team_1", false);
    // Odd seats get team_2 and seat 2 joins seat 0 in team_1, so partners sit opposite each other.
    // The ids count from one: seat 1 is "ai#2" and seat 3 is "ai#4".
    for (int i = 1; i < 4; ++i) {
      // "لاعب آلي N"
      auto bot = std::make_shared<User>(
          "ai#" + std::to_string(i + 1),
          "\xd9\x84\xd8\xa7\xd8\xb9\xd8\xa8 \xd8\xa2\xd9\x84\xd9\x8a " + std::to_string(i + 1),
          AITypes::aiBots, 11);
      p[size_t(i)] = std::make_shared<Player>(bot, i, i % 2 ? "team_2" : "team_1", false);
    }
    return p;
  }();
  return players;
}

// Each call makes a new room, but around the same four shared players.
std::shared_ptr<RoomInfo> TutorialHelper::TutRoomInfo() {
  const auto& players = Tut_Players();
  return std::make_shared<RoomInfo>(
      "tut#1", GameType::tutorial, "Tutorial", "", 999, 1, 0,
      std::vector<std::shared_ptr<Player>>(players.begin(), players.end()));
}

// Returns a reference so that the caller can assign the folder. While it is empty, Lesson falls
// back to the data root.
std::string& TutorialHelper::LessonsFolder() {
  static std::string folder;
  return folder;
}

// Json::exception does not derive from std::runtime_error, so both try blocks convert it and
// callers have one type to catch.
LessonScript TutorialHelper::ParseLesson(const std::string& text) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::exception& e) {
    throw std::runtime_error(std::string("not JSON: ") + e.what());
  }
  try {
    LessonScript s;
    // Files number lessons from 1 and the code from 0: a file with "lesson": 4 becomes lesson 3.
    s.lesson = SmallInt(j.at("lesson"), "\"lesson\"", 1, 4) - 1;
    s.biddingCardIndex = SmallInt(j.at("biddingCardIndex"), "\"biddingCardIndex\"", 0, 31);
    s.dealerIndex = SmallInt(j.at("dealerIndex"), "\"dealerIndex\"", 0, 3);
    s.nextBidderIndex = SmallInt(j.at("nextBidderIndex"), "\"nextBidderIndex\"", 0, 3);
    // Seat i gets five cards for the first deal and eight for the full hand. A missing seat makes
    // at() throw, which rejects the file.
    for (size_t i = 0; i < 4; ++i) {
      s.handP1[i] = Cards(j.at("handP1").at(i), "a first-five hand", 5);
      s.handP2[i] = Cards(j.at("handP2").at(i), "a full hand", 8);
    }
    for (auto it = j.at("elements").begin(); it != j.at("elements").end(); ++it) {
      const std::string text = it.value().get<std::string>();
      // Only the first colon splits. "pointer:Sun" gives the kind "pointer" and the argument
      // "Sun"; without a colon, substr takes the whole text as the kind and the argument is empty.
      const size_t colon = text.find(':');
      auto kind = Kinds().find(text.substr(0, colon));
      if (kind == Kinds().end())
        throw std::runtime_error("the element " + it.key() + " has an unknown kind");
      s.elements.push_back({it.key(), kind->second,
                            colon == std::string::npos ? std::string() : text.substr(colon + 1)});
    }
    for (const Json& step : j.at("steps")) s.steps.push_back(TutStep{Actions(step)});
    if (s.steps.empty()) throw std::runtime_error("a lesson needs steps");
    return s;
  } catch (const Json::exception& e) {
    throw std::runtime_error(e.what());
  }
}

// Only a successful parse is cached, so a missing or malformed file is tried again on the next
// call. Callers must expect a null result.
std::shared_ptr<const LessonScript> TutorialHelper::Lesson(int32_t lesson) {
  static std::array<std::shared_ptr<const LessonScript>, 4> cache;
  if (lesson < 0 || lesson > 3) {
    engine::Debug::LogError("There is no lesson " + std::to_string(lesson));
    return nullptr;
  }
  if (cache[size_t(lesson)]) return cache[size_t(lesson)];
  // A copy, so the fallback folder found below is not written back into the setting.
  std::string folder = LessonsFolder();
  if (folder.empty())
    if (auto root = services::FindDataRoot()) folder = *root + "/tutorials";
  const std::string path = folder + "/lesson_" + std::to_string(lesson + 1) + ".json";
  std::ifstream in(path);
  if (!in) {
    engine::Debug::LogError("The lesson file " + path + " cannot be read");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    auto script = std::make_shared<const LessonScript>(ParseLesson(text.str()));
    // Catches a file stored under the wrong name: lesson_1.json holding "lesson": 2 parses as 1,
    // which does not match the requested 0. The throw lands in the handler below, before anything
    // is cached.
    if (script->lesson != lesson) throw std::runtime_error("it holds another lesson");
    cache[size_t(lesson)] = script;
    return script;
  } catch (const std::exception& e) {
    engine::Debug::LogError("The lesson file " + path + " is malformed: " + e.what());
    return nullptr;
  }
}

// Fills a new deck with the five-card hands only; the eight-card hands stay in the script. Table
// index i maps to the PlayerPos of the same value.
std::shared_ptr<DeckCreatedData> TutorialHelper::DeckData(const LessonScript& script) {
  auto deck = std::make_shared<DeckCreatedData>();
  deck->players = Tut_Players();
  for (int32_t i = 0; i < 4; ++i) deck->playersMap[i] = PlayerPos(i);
  deck->playersHand = script.handP1;
  deck->biddingCardIndex = script.biddingCardIndex;
  deck->dealerIndex = script.dealerIndex;
  deck->nextBidderIndex = script.nextBidderIndex;
  return deck;
}
