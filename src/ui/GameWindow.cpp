/*
 * Keeps windows stacked by a shared, growing depth counter, so the window updated last lies on
 * top. A window takes new depths when constructed, when started and when touched, and its inner
 * panels are renumbered after it. Start also speaks the heading and message before selecting the
 * first focus. Topmost searches a layer for the highest window that takes input.
 */
#include "ui/GameWindow.h"

#include "ui/ScreenSpeech.h"
#include "ui/toolkit/UiRoot.h"

int GameWindow::m_CurrentPanelDepth = 10;

namespace {

void FindTopmost(ui::Widget& widget, GameWindow*& best)
{
    for (const auto& child : widget.Children()) {
        if (auto* window = dynamic_cast<GameWindow*>(child.get())) {
            if (window->TakesInput() && (best == nullptr || window->Depth() > best->Depth())) {
                best = window;
            }
            continue; // a window inside a window is part of it
        }
        FindTopmost(*child, best);
    }
}

void RenumberPanels(ui::Widget& widget)
{
    for (const auto& child : widget.Children()) {
        if (auto* panel = dynamic_cast<ui::Panel*>(child.get())) {
            // Parents are numbered before their children, so a nested panel gets a higher depth
            // than the panel holding it.
            panel->SetDepth(++GameWindow::m_CurrentPanelDepth);
        }
        RenumberPanels(*child);
    }
}

} // namespace

GameWindow::GameWindow(std::string name) : ui::Panel(std::move(name), 0)
{
    SetAnchor(ui::Anchor::Fill());
    UpdateDepth();
}

GameWindow::~GameWindow() = default;

void GameWindow::Start()
{
    if (!m_BehavioursEnabled) {
        return;
    }
    // Registered once the window is in the tree; the subscription ends with the window.
    if (ui::UiRoot* root = Root()) {
        Keep(root->OnAnyPress().Subscribe(
            [this](ui::Widget& go, bool pressed) { WindowTouched(go, pressed); }));
    }
    // Repeats the constructor's call because panels added since then still need depths above the
    // window's.
    UpdateDepth();
    ui::Widget* first = FirstFocus();
    // A heading that is also the first focus is left to the Select call below.
    if (ui::Widget* heading = Heading();
        heading != nullptr && heading != first && screen_speech::IsEnabled()) {
        screen_speech::Say(heading->AccessibleText());
    }
    if (ui::Widget* message = Message(); message != nullptr && screen_speech::IsEnabled()) {
        if (const std::string text = message->AccessibleText(); !text.empty()) {
            screen_speech::Say(text);
        }
    }
    if (first != nullptr && Root() != nullptr) {
        screen_speech::Select(*first);
    }
}

void GameWindow::UpdateDepth()
{
    // The counter moves twice before the window takes its depth: from 10 it goes to 11, the window
    // gets 12, and two inner panels would get 13 and 14.
    ++m_CurrentPanelDepth;
    SetDepth(++m_CurrentPanelDepth);
    RenumberPanels(*this);
}

bool GameWindow::TakesInput() const
{
    return m_BehavioursEnabled && IsVisibleInTree() && !IsDestroying();
}

GameWindow* GameWindow::Topmost(ui::Widget& layer)
{
    GameWindow* best = nullptr;
    FindTopmost(layer, best);
    return best;
}

void GameWindow::WindowTouched(ui::Widget& go, bool bPressed)
{
    (void)bPressed; // on press and on release alike
    // Touches belonging to another window, even one nested in this one, leave this window's depth
    // unchanged.
    if (go.FindAncestor<GameWindow>() == this) {
        UpdateDepth();
    }
}
