#pragma once
// Up the order at line 4, after [brackets]; a semicolon and a \ backslash on the way.

#include "quests/Quest.h"
