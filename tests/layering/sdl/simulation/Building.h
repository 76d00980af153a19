#pragma once
// The simulation must run without SDL.
#include <SDL.h>
