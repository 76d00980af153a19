#pragma once
#include "boosts/Boost.h"
