#pragma once
#include "Boost.h"
#include "boosts/Boost.h"
#include "core/Catalogue.h"
#include "engine/Log.h"

#include <vector>
