// A short show of the virtual PC: pages, palette, drawing, a PCX picture, keys and mouse.
// A tool for looking at the platform layer by itself.
#pragma once

// Runs until Esc; leaves the screen in graphics mode.
void run_platform_demo();
