#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/event.h"

class Price;

// A good was bought: its id, how many and the price paid. Nothing raises it yet.
class VGoodBoughtDataUE
    : public engine::Event<const std::string&, int32_t, std::shared_ptr<Price>> {};
