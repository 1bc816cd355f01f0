// The ejected pilot under his parachute and the marked pad. draw_parachute is declared in
// render/render_services.h and draw_marked_pad in world/scenery_services.h; this header only
// names the model's fixed numbers that callers and tests share.
#pragma once

#include <cstdint>

// The descent speed at which the canopy has opened and is shown.
constexpr int32_t PARACHUTE_OPEN_DESCENT_SPEED = 32;
