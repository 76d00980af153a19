#pragma once
// A window that comes to the front when the player touches it: every press inside it gives its
// panels the next drawing depths above every other window.
#include "ui/toolkit/Panel.h"

class GameWindow : public ui::Panel {
public:
    explicit GameWindow(std::string name = {});
    ~GameWindow() override;

    // The highest drawing depth handed out so far; 10 at start.
    static int m_CurrentPanelDepth;
    static void ResetPanelDepth() { m_CurrentPanelDepth = 10; }

    // Gives this window (then its inner panels in tree order) the next depths.
    void UpdateDepth();
    void WindowTouched(ui::Widget& go, bool bPressed);

    // The back key while this window is the topmost: it is the window's alone, whatever the
    // window does with it (most close as their cancel button would).
    virtual void OnBack() {}
    // Whether the window holds the keys and the back key now; false while it waits unseen.
    virtual bool TakesInput() const;
    // The open window drawn on top among those under `layer`, or null.
    static GameWindow* Topmost(ui::Widget& layer);

    void Start() final;

    // Off for copies made only to warm the caches: they show but never act.
    bool m_BehavioursEnabled = true;

protected:
    // Where the keyboard and the screen reader start when the window opens; it is selected and
    // read then. None: the focus stays where it was.
    virtual ui::Widget* FirstFocus() { return nullptr; }
    // The window's title, read on opening before the focused element, so a listener knows
    // where the focus landed.
    virtual ui::Widget* Heading() { return nullptr; }
    // What the window has to say, read after its title: a message window's text.
    virtual ui::Widget* Message() { return nullptr; }
};
