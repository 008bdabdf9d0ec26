#pragma once

#include <nlohmann/json_fwd.hpp>

// The client's JSON value. Object members keep the order they were read or inserted in:
// prices, rewards and lists built from the servers' JSON show in the sender's order.
using Json = nlohmann::ordered_json;
