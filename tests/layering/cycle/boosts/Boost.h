#pragma once
#include "persistence/Record.h"
