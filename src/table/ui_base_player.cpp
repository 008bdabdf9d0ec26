#include "table/ui_base_player.h"

#include "match/player.h"

int32_t UI_BasePlayer::GetTableIndex() const {
  return _player ? _player->SeatIndex : -1;
}

PlayerPos UI_BasePlayer::GetHandPosition() const {
  return _player ? _player->HandPos : PlayerPos::NONE;
}
