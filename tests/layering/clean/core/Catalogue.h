#pragma once
// Blank lines, [brackets]; semicolons and a \ backslash must not move the line count.

#include "engine/Log.h"

struct Catalogue {
    int m_Count[2] = {0, 1};
};
