#pragma once
// What the castle's three screens share: the hall behind them, a list that scrolls between the
// menus, and the bar of buttons above the bottom menu.
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/ScrollView.h"

#include <string>

class GameScreen;

namespace castle_style {

inline constexpr float kSide = 12.0f;
inline constexpr float kRowSpacing = 10.0f;
inline constexpr float kFooterHeight = 72.0f;

// The castle hall filling the screen.
void Background(ui::Widget& screen);

struct List {
    ui::ScrollView* scroll = nullptr;
    ui::Grid* grid = nullptr;
};
// A one-column list from `top` down to the footer (or the bottom menu without one).
List MakeList(ui::Widget& screen, float top, bool withFooter);

// Makes every row of the list as wide as the list and lays it out again; returns the width.
float FitRows(List& list, float rowHeight);

// A button of the footer bar; `from` and `to` are shares of the bar's width.
ui::Button& FooterButton(ui::Widget& screen, std::string name, const std::string& colour,
                         float from, float to);

// Leaves the current screen for `next` with its fade-out.
void GoTo(ScreenSystem::ScreenId next);

// A short heading on a ribbon at `top`.
ui::Widget& Ribbon(ui::Widget& screen, std::string name, float top);

} // namespace castle_style
