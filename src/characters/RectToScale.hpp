#pragma once
// Marks a UI rectangle for the tablet scaler to gather. No fields, no behaviour.
#include "engine/core/Component.hpp"

class RectToScale : public engine::Component {};
