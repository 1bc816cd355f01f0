// The SDL window host.
#pragma once

#include "platform/host.h"

// The SDL window host. nullptr when no window can be opened.
Host* make_sdl_host();
