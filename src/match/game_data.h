#pragma once

// The record of one match event: the processor builds one per sub-event of a server
// update and the table reads it. Each kind of update derives its own record from this.
class GameData {
 public:
  virtual ~GameData() = default;
};
