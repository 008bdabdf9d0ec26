#include "app/templates/templates.h"

namespace app::templates {

void RegisterPopupTemplates();

void RegisterAll() {
  RegisterPopupTemplates();
  RegisterAvatarTemplates();
  RegisterTEmojiTemplates();
}

}  // namespace app::templates
