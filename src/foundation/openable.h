#pragma once

// What every screen, popup and overlay offers: an opening and a closing that may finish later.
class IOpenable {
 public:
  virtual ~IOpenable() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
};
