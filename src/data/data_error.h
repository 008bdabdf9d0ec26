#pragma once

#include <stdexcept>
#include <string>

// Data from a back end or a file that cannot be read into the model: a required key is
// missing, a name is not a member of its enumeration, a value has the wrong kind. The
// readers throw it; the request that received the data catches it and reports an Error.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
