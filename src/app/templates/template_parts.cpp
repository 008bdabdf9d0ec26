/*
 * Small helpers that create a named child object under a parent, give it its UI components and
 * return the piece the caller goes on to set up. They set depths but no layer, position or text,
 * which is left to the caller.
 */
#include "app/templates/templates.h"
#include "services/localization_term.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace app::templates {

ui::Label* AddTermLabel(engine::Transform& parent, const std::string& name, int depth,
                        bool withParams) {
  engine::GameObject* g = engine::GameObject::Create(name, &parent);
  auto* label = g->AddComponent<ui::Label>();
  label->depth = depth;
  g->AddComponent<services::LocalizationTerm>();
  if (withParams) g->AddComponent<services::LocalizationParams>();
  return label;
}

ui::Label* AddPlainLabel(engine::Transform& parent, const std::string& name, int depth) {
  auto* label = engine::GameObject::Create(name, &parent)->AddComponent<ui::Label>();
  label->depth = depth;
  return label;
}

// Passing a null label pointer gives a button without any text child, and labelName is then
// ignored. Otherwise the label sits one depth above the sprite: a button at 10 gets its text at
// 11.
ui::Button* AddButton(engine::Transform& parent, const std::string& name, int depth,
                      ui::Label** label, const std::string& labelName) {
  engine::GameObject* g = engine::GameObject::Create(name, &parent);
  g->AddComponent<ui::Sprite>()->depth = depth;
  g->AddComponent<ui::BoxCollider>();
  auto* button = g->AddComponent<ui::Button>();
  if (label) *label = AddTermLabel(g->transform(), labelName, depth + 1);
  return button;
}

engine::GameObject* AddScreenCatcher(engine::Transform& parent, const std::string& name,
                                     int depth) {
  engine::GameObject* g = engine::GameObject::Create(name, &parent);
  g->AddComponent<ui::Sprite>()->depth = depth;
  // The collider is what takes the touches; the sprite gives the backdrop its depth.
  g->AddComponent<ui::BoxCollider>()->coversScreen = true;
  return g;
}

}  // namespace app::templates
