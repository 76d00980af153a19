/*
 * Shared layout pieces for the castle screens. MakeList builds a scroll view holding a one-column
 * grid with a provisional cell size; once layout has given the scroll view a real width, the
 * screen calls FitRows to stretch the rows to it. FooterButton calls share one bar per screen,
 * found again by its name.
 */
#include "ui/screens/castle/CastleStyle.h"

#include "ui/GameScreen.h"
#include "ui/menus/MenuStyle.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"

namespace castle_style {

void Background(ui::Widget& screen)
{
    auto& background = screen.Add<ui::Sprite>("castle_background", "Background");
    background.SetAnchor(ui::Anchor::Fill());
}

List MakeList(ui::Widget& screen, float top, bool withFooter)
{
    List list;
    list.scroll = &screen.Add<ui::ScrollView>("ListScrollView");
    list.scroll->SetAnchor(ui::Anchor::Fill());
    // With a footer the list ends 72 + 8 + 2 = 82 above the bottom menu; the footer bar takes 6 +
    // 72 = 78 of that, which leaves a gap of 4.
    const float bottom = menu_style::kBottomMenuHeight + 2 + (withFooter ? kFooterHeight + 8 : 0);
    list.scroll->SetMargins({kSide, top, kSide, bottom});
    list.scroll->SetClipChildren(true);
    list.scroll->SetInteractive(true);
    list.grid = &list.scroll->Content().Add<ui::Grid>("ListGrid");
    list.grid->SetColumns(1);
    list.grid->SetSpacing({0, kRowSpacing});
    list.grid->SetCellSize({500, 100});
    list.grid->SetPadding({0, 4, 0, 12});
    return list;
}

float FitRows(List& list, float rowHeight)
{
    // Cut to a whole number, so 615.7 becomes 615. Callers that compare the returned width with
    // the live one must cut it the same way.
    const float width = static_cast<float>(static_cast<int>(list.scroll->ActualSize().x));
    // Before the first layout there is no width: the rows stay as they are and the caller gets 0.
    if (width <= 0.0f) {
        return 0.0f;
    }
    list.grid->SetCellSize({width, rowHeight});
    for (const auto& child : list.grid->Children()) {
        child->SetSize({width, child->Size().y});
    }
    // The grid has to be laid out first, because the scroll content takes its size from it.
    list.grid->Reposition();
    list.scroll->Content().SetSize(list.grid->ActualSize());
    return width;
}

ui::Button& FooterButton(ui::Widget& screen, std::string name, const std::string& colour,
                         float from, float to)
{
    // The first button creates the bar and later ones join it, so their shares refer to the same
    // width.
    ui::Widget* bar = screen.Find("Footer");
    if (bar == nullptr) {
        bar = &screen.Add<ui::Widget>("Footer");
        bar->Place(ui::Anchor::BottomStretch(), {0, -(menu_style::kBottomMenuHeight + 6)},
                   {0, kFooterHeight});
        bar->SetMargins({kSide, 0, kSide, 0});
    }
    ui::Button& button =
        menu_style::ColourButton(*bar, std::move(name), colour, "", {0, kFooterHeight}, 24.0f);
    button.SetAnchor({{from, 0}, {to, 1}, {0.5f, 0.5f}});
    button.SetMargins({4, 0, 4, 0});
    button.SetFocusable(true);
    return button;
}

void GoTo(ScreenSystem::ScreenId next)
{
    // The cast also fails when there is no current screen; both cases switch without a fade.
    if (auto* screen = dynamic_cast<GameScreen*>(ScreenSystem::GetCurrentScreen())) {
        screen->FadeOutTo(next);
        return;
    }
    ScreenSystem::SwitchToScreen(next, nullptr);
}

ui::Widget& Ribbon(ui::Widget& screen, std::string name, float top)
{
    auto& ribbon = screen.Add<ui::Sprite>("ui_ribbon", std::move(name));
    ribbon.Place(ui::Anchor::Top(), {0, top}, {400, 50});
    ribbon.SetSlices({100, 0, 100, 0}, 0.45f);
    auto& label = ribbon.Add<ui::Label>("", 22.0f, "Label");
    label.SetAnchor(ui::Anchor::Fill());
    label.SetMargins({50, 0, 50, 8});
    label.SetFontStyle(ui::FontStyle::Bold);
    label.SetColor({1.0f, 0.96f, 0.86f, 1.0f});
    label.SetEffect(ui::TextEffect::Outline, {0.36f, 0.09f, 0.07f, 1.0f});
    label.SetWrap(false);
    return ribbon;
}

} // namespace castle_style
