#include "tutorial/vizudo_welcome_menu.h"

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"

bool VizudoWelcomeMenu::IsEligableToOpen() {
  const auto& user = LocalUserLoader::User;
  return !user || !user->Stats || user->Stats->WelcomeGames <= 0;
}
