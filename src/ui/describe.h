#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace ui {

// A component that tells the tree dump its key state, as " key=value" pairs. Any
// component of the system may implement it to show up with more than its class name.
class Describable {
 public:
  virtual ~Describable() = default;
  virtual void Describe(std::ostream& out) const = 0;
};

// Formatting shared by the descriptions, so the dump is the same on every machine.
std::string FormatFloat(float value);          // at most three decimals, no trailing zeros
std::string QuoteText(std::string_view text);  // "..." with \" \\ \n escaped

}  // namespace ui
