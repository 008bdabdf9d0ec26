#include "tutorial/vizudo_welcome_menu.h"

#include "backend/local_user_loader.h"
#include "backend/statistics.h"
#include "backend/user.h"

bool VizudoWelcomeMenu::IsEligableToOpen() {
  const auto& user = LocalUserLoader::User;
  return !user || !user->Stats || user->Stats->WelcomeGames <= 0;
}
