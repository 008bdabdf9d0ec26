/*
 * Builds a small scene in code and compares the whole text of ui::DumpTreeString with one expected
 * string, so a change of order, spacing, quoting or number format in the dump fails the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/dump_tree.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

// Has no state of its own to print, so the dump shows just its type name, with "off" once it is
// disabled.
class Plain : public engine::Component {};

class DumpTreeTest : public testing_support::EngineTest {};

TEST_F(DumpTreeTest, PrintsTheTreeWithItsUiState) {
  Build([&] {
    GameObject* root = GameObject::Create("Popup");
    root->SetTag("tag_popup");
    root->AddComponent<ui::Panel>()->alpha = 0.5f;
    GameObject* title = GameObject::Create("Title", &root->transform());
    auto* label = title->AddComponent<ui::Label>();
    // The quotes and the line break must come out escaped, which keeps each object on one line of
    // the dump.
    label->text = "Say \"hi\"\nnow";
    label->term = "MSG_HI";
    GameObject* ok = GameObject::Create("Ok", &root->transform());
    auto* sprite = ok->AddComponent<ui::Sprite>();
    sprite->atlas = "Main";
    sprite->spriteName = "btn_ok";
    // The fourth number is the alpha: the dump prints it as alpha=0.25 and leaves it out of the
    // colour #FF0000.
    sprite->color = {1, 0, 0, 0.25f};
    ok->AddComponent<ui::Button>()->SetIsEnabled(false);
    ok->AddComponent<Plain>()->SetEnabled(false);
    GameObject* hidden = GameObject::Create("Hidden", &root->transform());
    hidden->AddComponent<ui::Toggle>();
    hidden->SetActive(false);
    GameObject* name = GameObject::Create("Name", &root->transform());
    name->AddComponent<ui::InputField>()->SetValue("Sara");
    name->AddComponent<ui::Slider>()->SetValue(0.5f);
    GameObject* keeper = GameObject::Create("Keeper");
    // Puts this object under the "survivors" heading instead of in the scene's list.
    engine::Object::DontDestroyOnLoad(keeper);
    keeper->AddComponent<ui::CanvasGroup>()->interactable = false;
    auto* anim = keeper->AddComponent<ui::Animator>();
    auto c = std::make_shared<ui::AnimatorController>();
    c->states = {{"Idle", ""}};
    anim->controller = c;
  });
  const std::string expected =
      "scene \"Untitled\"\n"
      "  Popup #tag_popup [Panel alpha=0.5 depth=0]\n"
      "    Title [Label text=\"Say \\\"hi\\\"\\nnow\" term=\"MSG_HI\" alpha=1]\n"
      "    Ok [Sprite sprite=Main/btn_ok alpha=0.25 color=#FF0000] [Button enabled=false] [Plain "
      "off]\n"
      "    Name [InputField value=\"Sara\"] [Slider value=0.5]\n"
      "survivors\n"
      "  Keeper [CanvasGroup alpha=1 interactable=false blocksRaycasts=true] "
      "[Animator state=Idle time=0]\n";
  EXPECT_EQ(ui::DumpTreeString(), expected);
  // The first dump used the defaults, which leave out Hidden; these options add inactive objects
  // and drop the survivors.
  ui::DumpOptions all;
  all.includeInactive = true;
  all.includeSurvivors = false;
  std::string full = ui::DumpTreeString(all);
  EXPECT_NE(full.find("    Hidden (inactive) [Toggle value=false]\n"), std::string::npos);
  EXPECT_EQ(full.find("Keeper"), std::string::npos);
}

}  // namespace
