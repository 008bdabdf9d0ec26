#pragma once

#include <nlohmann/json_fwd.hpp>

namespace devserver::room {

// Objects keep their keys in the order written: the client reads some messages in order.
using Json = nlohmann::ordered_json;

}  // namespace devserver::room
