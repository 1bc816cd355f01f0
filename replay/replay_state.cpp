/*
 * Defines the replay player's shared words with their program-start values, and reset_replay_state
 * puts each one back to those same values; the -1 in the snapshot and camera-control words means
 * none applied yet.
 */
#include "replay/replay_state.h"

#include "replay/replay_player.h"

int32_t replay_mode = REPLAY_MOVIE;
int32_t playback_state = PLAYBACK_PAUSE;
uint32_t replay_time;
int32_t last_sound_snapshot = -1;
int32_t last_directive_snapshot = -1;
int16_t look_pitch, look_yaw;
int32_t free_camera_x, free_camera_y, free_camera_z;
int32_t fast_camera;
int32_t held_camera_control = -1;
int64_t camera_control_ticks;

void reset_replay_state()
{
    replay_mode = REPLAY_MOVIE;
    playback_state = PLAYBACK_PAUSE;
    replay_time = 0;
    last_sound_snapshot = -1;
    last_directive_snapshot = -1;
    look_pitch = look_yaw = 0;
    free_camera_x = free_camera_y = free_camera_z = 0;
    fast_camera = 0;
    held_camera_control = -1;
    camera_control_ticks = 0;
}
