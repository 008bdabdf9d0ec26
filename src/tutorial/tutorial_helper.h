#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tutorial/tut_elements.h"

class DeckCreatedData;
class Player;
class RoomInfo;

// One action of a lesson step, as the lesson's file gives it. `op` names it; the other
// fields are what that action reads (`Tut_Scenario::Do` in tut_scenario.cpp runs each op).
struct TutAction {
  std::string op;
  std::vector<std::string> names;  // elements to show or hide; bid options
  std::string box;                 // "short", "long" or "third"
  std::string key;                 // a localisation key; a bid, trump or emoji name
  std::string text;                // the double question; a talk bubble's text
  bool arrow = false;
  bool show = true;
  double seconds = 0;
  int32_t seat = -1;
  int32_t pos = -1;
  int32_t value = 0;
  std::vector<int32_t> ints;  // allowed positions, scores, seats
  // A card choice's right position and a choice's branches, run when it is made.
  int32_t right = -1;
  std::vector<TutAction> onRight, onWrong;
  std::map<std::string, std::vector<TutAction>> branches;
};

struct TutStep {
  std::vector<TutAction> actions;
};

// A lesson as its file gives it: the deal, the overlay elements and the steps.
struct LessonScript {
  int32_t lesson = 0;  // 0 to 3
  int32_t biddingCardIndex = -1;
  int32_t dealerIndex = -1;
  int32_t nextBidderIndex = -1;
  std::array<std::vector<int32_t>, 4> handP1{}, handP2{};
  // The lesson's own overlay elements, in the file's order: a name, a kind and the kind's
  // argument ("pointer:Sun" points at the Sun bid).
  struct ElementEntry {
    std::string name;
    TutElementKind kind = TutElementKind::Element;
    std::string arg;
  };
  std::vector<ElementEntry> elements;
  // Step n is steps[n - 1].
  std::vector<TutStep> steps;
  int32_t totalStepsNumber() const { return int32_t(steps.size()); }
};

// The lessons' shared data: the four tutorial players, the tutorial room, the reward icons
// and the lesson scripts, read from data/tutorials/lesson_N.json.
class TutorialHelper {
 public:
  static constexpr std::array<const char*, 4> TUT_REWARDS_IDS = {"lootBox_00", "lootBox_00",
                                                                 "lootBox_01", "lootBox_02"};
  static const std::array<std::shared_ptr<Player>, 4>& Tut_Players();
  static std::shared_ptr<RoomInfo> TutRoomInfo();

  // Where the lesson files are; the program sets it from the shipped data, else the data
  // root found from the environment is used.
  static std::string& LessonsFolder();
  // Reads a lesson's file (lesson 0 to 3): nothing, with the reason logged, when it is
  // missing or malformed. A script is read once and kept.
  static std::shared_ptr<const LessonScript> Lesson(int32_t lesson);
  // Parses a lesson's text; throws std::runtime_error with the reason.
  static LessonScript ParseLesson(const std::string& text);
  // The deal of a lesson for the table.
  static std::shared_ptr<DeckCreatedData> DeckData(const LessonScript& script);
};
