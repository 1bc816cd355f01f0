// The radar lock: the locked target, the launch envelope of the selected weapon and the lock
// and tracking tones (the target's position and range: core/weapon_records.h).
#pragma once

#include <cstdint>

constexpr int32_t LOCK_CLASS_AIR = 1;
constexpr int32_t LOCK_CLASS_GROUND = 2;
extern int32_t target_locked;     // a target is locked
extern int32_t lock_class;        // 1 air-to-air, 2 air-to-ground
extern int32_t locked_aircraft;   // index 0..4 of the locked computer-flown aircraft

void update_radar_lock();   // lock, launch envelope, lock and tracking tones
