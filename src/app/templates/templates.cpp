#include "app/templates/templates.h"

namespace app::templates {

void RegisterPopupTemplates();

void RegisterAll() {
  RegisterPopupTemplates();
  RegisterAvatarTemplates();
}

}  // namespace app::templates
