// The cameras of a replay and of the movies: placed once a frame after the world has been
// rebuilt for the replay time, from the restored aircraft, the locked aircraft, the tower
// camera, the orbit angle and the look-around and free camera words.
#pragma once

#include <cstdint>

// View rows of a movie (black bands above and below) and of a replay with its panel.
constexpr int32_t MOVIE_VIEW_CENTRE_ROW = 120;
constexpr int32_t MOVIE_VIEW_BOTTOM_ROW = 209;
constexpr int32_t REPLAY_VIEW_CENTRE_ROW = 77;
constexpr int32_t REPLAY_VIEW_BOTTOM_ROW = 154;

// Fills view_camera and the view rows for view_mode and builds the view tables; while the
// replay plays, runs the fly-by sound. The to-target view turns into the chase view for good
// when the locked aircraft is below 7 ft above the ground (or no aircraft is locked).
void set_replay_camera();
// The tower camera 750 ft ahead of the player's aircraft, 5 degrees right of its heading, at
// its height but at least 6 ft above the ground there; the aircraft sounds a fly-by past it.
void place_tower_camera();
