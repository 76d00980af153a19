#pragma once
// A planted tree for the layering check: every include points down the order.
#include <string>
