/*
 * Works out how drawn objects appear and whether their canvas groups let input through, and writes
 * their state as text. Opacity and input answers come from walking up the transform parents:
 * canvas groups combine until one ignores its parents, while panels multiply up to the root.
 * Widget::finalAlpha joins both walks with the widget's own alpha, and isVisible builds on it.
 * Nothing is cached, so a change to a group, panel or parent shows in the next call.
 */
#include "ui/widget.h"

namespace ui {

using engine::GameObject;
using engine::Transform;

// A missing property reads as 0 and is not added to the map.
float Material::GetFloat(const std::string& property) const {
  auto it = floats.find(property);
  return it == floats.end() ? 0.0f : it->second;
}

engine::Color Material::GetColor(const std::string& property) const {
  auto it = colors.find(property);
  return it == colors.end() ? engine::Color::white() : it->second;
}

// y counts from the bottom, so the top pivots have y = 1. A value outside the enum falls back to
// the centre.
engine::Vector2 PivotOffset(Pivot pivot) {
  switch (pivot) {
    case Pivot::TopLeft:
      return {0, 1};
    case Pivot::Top:
      return {0.5f, 1};
    case Pivot::TopRight:
      return {1, 1};
    case Pivot::Left:
      return {0, 0.5f};
    case Pivot::Center:
      return {0.5f, 0.5f};
    case Pivot::Right:
      return {1, 0.5f};
    case Pivot::BottomLeft:
      return {0, 0};
    case Pivot::Bottom:
      return {0.5f, 0};
    case Pivot::BottomRight:
      return {1, 0};
  }
  return {0.5f, 0.5f};
}

// Starts at the object itself and skips disabled groups. A group of 0.5 under one of 0.8 gives
// 0.4, or 0.5 if the inner one ignores its parents.
float GroupsAlpha(const GameObject& object) {
  float a = 1;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) {
      a *= g->alpha;
      if (g->ignoreParentGroups) break;
    }
  }
  return a;
}

bool GroupsAllowInteraction(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) {
      // Checked before ignoreParentGroups, which shields from outer groups but not from the
      // group's own setting.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

bool GroupsAllowRaycasts(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) {
      if (!g->blocksRaycasts) return false;
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

// Stops at the nearest panel because its finalAlpha already includes the panels above; going on
// would count them twice.
float PanelsAlpha(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* p = t->gameObject().GetComponent<Panel>()) return p->finalAlpha();
  return 1;
}

Panel* Widget::panel() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* p = t->gameObject().GetComponent<Panel>()) return p;
  return nullptr;
}

// A group's ignoreParentGroups does not cut off the panels, which are multiplied in separately.
float Widget::finalAlpha() const {
  return color.a * PanelsAlpha(gameObject()) * GroupsAlpha(gameObject());
}

// The small threshold treats a nearly finished fade as hidden: 0.02 under a panel of 0.04 gives
// 0.0008.
bool Widget::isVisible() const {
  return enabled() && gameObject().activeInHierarchy() && finalAlpha() > 0.001f;
}

// Places the pivot at the origin: a 100 x 50 widget with a TopLeft pivot spans x 0 to 100 and y
// -50 to 0.
engine::Rect Widget::localRect() const {
  engine::Vector2 po = PivotOffset(pivot);
  float w = static_cast<float>(width), h = static_cast<float>(height);
  return {-po.x * w, -po.y * h, w, h};
}

void Widget::DescribeBase(std::ostream& out) const {
  out << " alpha=" << FormatFloat(color.a);
  if (color.r != 1 || color.g != 1 || color.b != 1) out << " color=#" << color.ToHtmlRGB();
}

void Widget::Describe(std::ostream& out) const {
  out << " size=" << width << "x" << height;
  DescribeBase(out);
}

void Label::Describe(std::ostream& out) const {
  out << " text=" << QuoteText(text);
  if (!term.empty()) out << " term=" << QuoteText(term);
  DescribeBase(out);
}

void Sprite::Describe(std::ostream& out) const {
  out << " sprite=";
  if (!atlas.empty()) out << atlas << "/";
  out << spriteName;
  // A Filled sprite shows its fill even at 1; other types show it only when it differs from 1.
  if (type == SpriteType::Filled || _fillAmount != 1) out << " fill=" << FormatFloat(_fillAmount);
  DescribeBase(out);
}

void Texture::Describe(std::ostream& out) const {
  out << " texture=" << (mainTexture ? mainTexture->name : std::string("none"));
  DescribeBase(out);
}

Panel* Panel::parentPanel() const {
  // Starts above this object; otherwise the panel would find itself and the loop in finalAlpha
  // would not end.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (auto* p = t->gameObject().GetComponent<Panel>()) return p;
  return nullptr;
}

float Panel::finalAlpha() const {
  float a = alpha;
  // Multiplies the plain alpha of the ancestors, since using their finalAlpha would count the
  // outer panels repeatedly.
  for (Panel* p = parentPanel(); p; p = p->parentPanel()) a *= p->alpha;
  return a;
}

void Panel::Describe(std::ostream& out) const {
  out << " alpha=" << FormatFloat(alpha) << " depth=" << depth;
}

void Canvas::Describe(std::ostream& out) const {
  out << " order=" << sortingOrder;
}

void CanvasGroup::Describe(std::ostream& out) const {
  out << " alpha=" << FormatFloat(alpha) << " interactable=" << (interactable ? "true" : "false")
      << " blocksRaycasts=" << (blocksRaycasts ? "true" : "false");
}

void BoxCollider::Describe(std::ostream& out) const {
  if (coversScreen) out << " coversScreen";
}

}  // namespace ui
