/*
 * Registers the app's template groups in one call by running each group's registration function in
 * turn.
 */
#include "app/templates/templates.h"

#include "app/scenes/scenes.h"

namespace app::templates {

void RegisterPopupTemplates();

void RegisterAll() {
  RegisterPopupTemplates();
  RegisterAvatarTemplates();
  RegisterTEmojiTemplates();
  RegisterClaimEffectTemplate();
  scenes::RegisterLeaguePromotionTemplates();
}

}  // namespace app::templates
