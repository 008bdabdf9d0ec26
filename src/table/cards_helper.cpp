/*
 * Holds the deck, the card points and the card order, and puts flying card objects on the table. A
 * card index resolves through CARDS_BY_INDEX to a shared definition, which scoring, sorting and
 * object creation all take as input. Sorting goes through CardComparator, which hands two cards of
 * one suit under a trump to compareTo, which in turn ranks them by getPoints. The comparator is
 * one shared object with static trump and led suit, so call instance() with the wanted suits right
 * before comparing.
 */
#include "table/cards_helper.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "table/card.h"
#include "table/scene_general_manager.h"
#include "table/table_audio.h"
#include "ui/widget.h"

namespace {

// The order here fixes the card index and must stay as it is: index 19 is 2 x 8 + 3, so suit 2 and
// position 3, the Nine of Diamonds.
constexpr CardValue kValueByPosition[8] = {CardValue::Ace,   CardValue::Seven, CardValue::Eight,
                                           CardValue::Nine,  CardValue::Ten,   CardValue::Jack,
                                           CardValue::Queen, CardValue::King};

int Sign(int32_t v) {
  return (v > 0) - (v < 0);
}

// Suit ranks among the non-trump, non-led suits.
int32_t SuitRank(CardColor colour, CardColor trump) {
  // Higher ranks sort higher. With Diamond as trump, Spade is 1, Heart 2 and Club 3; with Club as
  // trump, Heart is 0, Diamond 1 and Spade 2. Whatever the trump, the three other suits get three
  // different ranks.
  switch (colour) {
    case CardColor::Heart:
      return trump == CardColor::Diamond ? 2 : 0;
    case CardColor::Spade:
      return trump == CardColor::Club ? 2 : 1;
    case CardColor::Diamond:
      if (trump == CardColor::Diamond) return 0;
      return trump == CardColor::Club ? 1 : 2;
    case CardColor::Club:
    case CardColor::None:
      break;
  }
  return 3;
}

}  // namespace

std::array<std::shared_ptr<CardRef>, CardsHelper::CARDS_COUNT> CardsHelper::NewDeck() {
  std::array<std::shared_ptr<CardRef>, CARDS_COUNT> deck;
  for (int32_t colour = 0; colour < 4; ++colour)
    for (int32_t position = 0; position < 8; ++position) {
      const int32_t index = colour * 8 + position;
      deck[size_t(index)] =
          std::make_shared<CardRef>(index, kValueByPosition[position], CardColor(colour));
    }
  return deck;
}

void CardsHelper::InitCardsDefsArray() {
  // Definitions handed out earlier stay alive with their holders but are no longer the ones in the
  // deck, so comparing pointers across this call fails even for the same card.
  CARDS_BY_INDEX = NewDeck();
}

std::shared_ptr<CardRef> CardsHelper::GetCardRef(int32_t index) {
  if (!IsValidCardIndex(index)) {
    engine::Debug::LogWarning("Card index " + std::to_string(index) + " is not a card");
    return nullptr;
  }
  return CARDS_BY_INDEX[size_t(index)];
}

int32_t CardsHelper::getPoints(const CardRef& def, CardColor trumpColor) {
  // With trump None no suited card matches, so Jack and Nine fall to their plain 2 and 0.
  const bool trump = def.Color == trumpColor;
  switch (def.Value) {
    case CardValue::Jack:
      return trump ? 20 : 2;
    case CardValue::Nine:
      return trump ? 14 : 0;
    case CardValue::Ace:
      return 11;
    case CardValue::Ten:
      return 10;
    case CardValue::King:
      return 4;
    case CardValue::Queen:
      return 3;
    case CardValue::Eight:
    case CardValue::Seven:
      break;
  }
  return 0;
}

int32_t CardsHelper::compareTo(const CardRef& card1, const CardRef& card2, CardColor trumpColor) {
  const int32_t p1 = getPoints(card1, trumpColor);
  const int32_t p2 = getPoints(card2, trumpColor);
  if (p1 != p2) return p1 < p2 ? -1 : 1;
  // Only Seven, Eight and a plain Nine share a score, all 0. Eight against Nine skips the first
  // test and gives -1 by the second; Nine against Eight fails both and gives 1. The result is
  // never 0, so the two cards must differ; Compare sorts out equal ones beforehand.
  if (card1.Value == CardValue::Seven) return -1;
  if (card2.Value == CardValue::Nine) return -1;
  return 1;
}

bool CardsHelper::containsColor(const CardsList& Cards, CardColor color) {
  // Null entries are skipped, so an empty list or one of nulls holds no colour.
  return std::any_of(Cards.begin(), Cards.end(),
                     [&](const auto& c) { return c && c->Color == color; });
}

bool CardsHelper::containsOtherColorThan(const CardsList& Cards, CardColor color) {
  return std::any_of(Cards.begin(), Cards.end(),
                     [&](const auto& c) { return c && c->Color != color; });
}

int32_t CardsHelper::GetCardIndex(const CardsList& Cards, const CardRef& c) {
  for (size_t i = 0; i < Cards.size(); ++i)
    if (Cards[i] && Cards[i]->Color == c.Color && Cards[i]->Value == c.Value) return int32_t(i);
  return -1;
}

bool CardsHelper::addCard(CardsList& Cards, std::shared_ptr<CardRef> card) {
  // This compares pointers, not suit and value: a second definition of the same card is appended,
  // while GetCardIndex would find the first.
  if (std::find(Cards.begin(), Cards.end(), card) != Cards.end()) return false;
  Cards.push_back(std::move(card));
  return true;
}

void CardsHelper::sort(CardsList& Cards, CardColor trumpColor) {
  // Either call also clears the led suit left by an earlier user of the comparator. The order is
  // ascending, so the strongest card ends up last.
  const CardComparator& comparator = trumpColor == CardColor::None
                                         ? CardComparator::instance()
                                         : CardComparator::instance(trumpColor);
  // Missing entries go last; a stable sort keeps equal cards in their order.
  std::stable_sort(Cards.begin(), Cards.end(), [&](const auto& a, const auto& b) {
    if (!a || !b) return a && !b;
    return comparator.Compare(*a, *b) < 0;
  });
}

CardComparator& CardComparator::instance() {
  return instance(CardColor::None, CardColor::None);
}

CardComparator& CardComparator::instance(CardColor trump) {
  return instance(trump, CardColor::None);
}

CardComparator& CardComparator::instance(CardColor trump, CardColor played) {
  // All callers get this same object. A reference kept from an earlier call follows the suits set
  // here.
  static CardComparator shared;
  trumpColor = trump;
  playedColor = played;
  return shared;
}

int32_t CardComparator::Compare(const CardRef& c1, const CardRef& c2) const {
  if (c1.Color == c2.Color && c1.Value == c2.Value) return 0;
  const auto byValue = [&] { return Sign(int32_t(c1.Value) - int32_t(c2.Value)); };
  // Without a trump, a led card beats any other, two led cards go by value, and two cards off the
  // led suit tie at 0 whatever their values.
  if (trumpColor == CardColor::None) {
    if (playedColor == CardColor::None) return byValue();
    const bool led1 = c1.Color == playedColor;
    const bool led2 = c2.Color == playedColor;
    if (led1 && !led2) return 1;
    if (led2 && !led1) return -1;
    return led1 ? byValue() : 0;
  }
  // The same-suit test comes before the trump tests, so two trumps are ranked by trump points: the
  // Nine (14) beats the Ace (11).
  if (c1.Color == c2.Color) return CardsHelper::compareTo(c1, c2, trumpColor);
  if (c1.Color == trumpColor) return 1;
  if (c2.Color == trumpColor) return -1;
  if (playedColor != CardColor::None && c1.Color == playedColor) return 1;
  if (playedColor != CardColor::None && c2.Color == playedColor) return -1;
  return Sign(SuitRank(c1.Color, trumpColor) - SuitRank(c2.Color, trumpColor));
}

engine::GameObject* CardsHelper::CreateCardAndMoveToPosition(engine::Vector3 targetVector,
                                                             std::shared_ptr<CardRef> c1,
                                                             engine::Quaternion rot, bool playSfx,
                                                             float scale) {
  if (!c1) return nullptr;
  engine::Transform* parent = nullptr;
  if (auto* manager = SceneGeneralManager::Instance()) parent = manager->cardsParentTransform.get();
  auto* object =
      engine::GameObject::Create(std::string("Card_") + std::string(EnumToString(c1->Value)) + "_" +
                                     std::string(EnumToString(c1->Color)),
                                 parent);
  auto* collider = object->AddComponent<ui::BoxCollider>();
  // The box is as large as a default card, and its centre at half the height makes it reach from 0
  // to 0.4 above the object's origin.
  collider->size = {0.25f, 0.4f, 0.1f};
  collider->center = {0, 0.2f, 0};
  auto* card = object->AddComponent<Card>();
  // The object name above reads c1, so the pointer may be moved away only here.
  card->Def = std::move(c1);
  card->TryBuild();
  auto& transform = object->transform();
  // Without a manager or cards parent, the flight starts at the world origin with no rotation.
  const engine::Vector3 start = parent ? parent->position() : engine::Vector3{};
  const engine::Quaternion startRotation = parent ? parent->rotation() : engine::Quaternion{};
  transform.SetPosition(start);
  transform.SetRotation(startRotation * engine::Quaternion::AngleAxis(180, engine::Vector3::up()));
  transform.SetLocalScale({0.7f, 0.7f, 0.7f});
  card->SetFlyTarget(start, targetVector, FLY_TIME, rot, scale, nullptr);
  if (playSfx) TableAudio::PlaySound_CardDistribution();
  return object;
}
