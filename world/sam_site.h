// The SAM site of cell code 'Y' and its parts: the launcher's arm with its two missiles and the
// launch rail, all at fixed places on the vehicle at the cell centre.
#pragma once

void draw_sam_launcher_arm();
void draw_sam_launcher_rail();
void draw_sam_missile_a();   // the missile on the north side (z 2 .. 3)
void draw_sam_missile_b();   // the missile on the south side (z −3 .. −2)

// Draws the cell that CellDrawContext describes.
void draw_sam_site();
