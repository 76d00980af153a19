/*
 * Feeds pointer, key and SDL events into a UiRoot and checks which widget receives them and what
 * its listeners hear. A test places widgets on the Scene fixture, sends events through
 * HandlePointer, HandleKey or HandleEvent, and compares the recorded presses, clicks or values
 * with the expected sequence. Press, MoveTo and Release share one pointer id, so calling them in
 * that order makes one gesture. Tests that read bounds or ask for a hit run Layout first, either
 * directly or through HitName.
 */
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/Slider.h"
#include "ui/toolkit/UiRoot.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// The default id of 1 ties a Down, its Moves and its Up together as one pointer.
PointerEvent At(PointerEvent::Type type, Vec2 p, std::int64_t pointer = 1)
{
    PointerEvent e;
    e.type = type;
    e.position = p;
    e.pointer = pointer;
    e.source = PointerEvent::Source::Touch;
    return e;
}

void Press(UiRoot& root, Vec2 p)
{
    root.HandlePointer(At(PointerEvent::Type::Down, p));
}
void MoveTo(UiRoot& root, Vec2 p)
{
    root.HandlePointer(At(PointerEvent::Type::Move, p));
}
void Release(UiRoot& root, Vec2 p)
{
    root.HandlePointer(At(PointerEvent::Type::Up, p));
}

struct Scene : ::testing::Test {
    UiRoot root;
    // At 540 x 960 one pixel is one virtual unit, so the coordinates in these tests can be read as
    // either.
    Scene() { root.Resize(540, 960); }

    // The rect is relative to the parent's top left: a child at 0,0 inside a parent at 300,300 is
    // hit at 310,310.
    Button& AddButton(Widget& parent, const char* name, Rect r)
    {
        auto& b = parent.Add<Button>(name);
        b.Place(Anchor::TopLeft(), {r.x, r.y}, {r.w, r.h});
        return b;
    }
    // Lays out before testing, so widgets placed or changed since the last call are found where
    // they now belong. A miss gives an empty string, so widgets that a test expects to hit need a
    // name.
    std::string HitName(Vec2 p)
    {
        root.Layout();
        Widget* w = root.HitTest(p);
        return w ? w->Name() : "";
    }
};

TEST_F(Scene, HitTestingHonoursDepthTreeOrderVisibilityAndEnabling)
{
    auto& low = root.Tree().Add<Panel>("low", 5);
    auto& high = root.Tree().Add<Panel>("high", 20);
    // Created later in the tree, but on a lower panel.
    auto& late = root.Tree().Add<Panel>("late", 1);
    AddButton(high, "front", {0, 0, 100, 100});
    AddButton(low, "back", {0, 0, 200, 200});
    AddButton(late, "late", {0, 0, 300, 300});
    // Spans 300..500 both ways, and its child takes only 300..350 of that, which leaves 450,450 to
    // the parent itself.
    auto& parent = AddButton(low, "parent", {300, 300, 200, 200});
    AddButton(parent, "child", {0, 0, 50, 50});
    auto& hidden = AddButton(high, "hidden", {300, 0, 100, 100});
    hidden.SetVisible(false);
    auto& disabled = AddButton(high, "disabled", {400, 0, 100, 100});
    disabled.SetEnabled(false);
    // It fills the whole root on the highest panel, so if it could be hit it would win at the
    // points below.
    auto& plain = high.Add<Widget>("decoration"); // not interactive: touches pass through
    plain.Place(Anchor::TopLeft(), {0, 0}, {540, 960});

    const std::pair<Vec2, const char*> cases[] = {
        {{50, 50}, "front"},    // depth 20 over 5 and 1
        {{150, 150}, "back"},   // depth 5 over 1
        {{250, 250}, "late"},   // only the lowest panel is there
        {{310, 310}, "child"},  // a child beats its parent
        {{450, 450}, "parent"}, // outside the child
        {{350, 50}, ""},        // hidden
        {{450, 50}, ""},        // disabled
    };
    for (const auto& [point, expected] : cases) {
        EXPECT_EQ(HitName(point), expected) << point.x << "," << point.y;
    }
    // Raising a panel brings its widgets to the front.
    late.SetDepth(50);
    // All three overlapping buttons contain this point. Depth 50 now beats the 20 of the panel
    // that won here before.
    EXPECT_EQ(HitName({50, 50}), "late");
}

TEST_F(Scene, ClickNeedsTheReleaseInsideAndPressListenersHearBoth)
{
    auto& button = AddButton(root.Tree(), "b", {100, 100, 100, 60});
    std::vector<bool> presses;
    int clicks = 0;
    auto p = button.OnPress().Subscribe([&](Widget&, bool down) { presses.push_back(down); });
    auto c = button.OnClick().Subscribe([&](Widget&) { ++clicks; });
    Press(root, {150, 130});
    Release(root, {150, 130});
    Press(root, {150, 130});
    // This leaves the button, which spans 100..200 by 100..160, while the pointer is still down.
    MoveTo(root, {400, 600});
    Release(root, {400, 600});
    // The second pair comes from the drag that ended outside: the press still ends with a false,
    // but it adds no click.
    EXPECT_EQ(presses, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Scene, ButtonsShrinkWhileHeld)
{
    auto& button = AddButton(root.Tree(), "b", {100, 100, 100, 100});
    button.SetPressScale(0.9f);
    Press(root, {150, 150});
    // Thirty frames of 1/60 s give the scale half a second to settle near 0.9, so the width of 100
    // becomes about 90.
    for (int i = 0; i < 30; ++i) {
        root.Update(1.0f / 60);
    }
    // World bounds come from the layout, so it runs again after the last scale change.
    root.Layout();
    EXPECT_NEAR(button.WorldBounds().w, 90, 0.5f);
    Release(root, {150, 150});
    for (int i = 0; i < 30; ++i) {
        root.Update(1.0f / 60);
    }
    root.Layout();
    EXPECT_NEAR(button.WorldBounds().w, 100, 0.5f);
}

TEST_F(Scene, DisabledInputCancelsPressesAndBlocksNewOnes)
{
    auto& button = AddButton(root.Tree(), "b", {0, 0, 100, 100});
    int clicks = 0;
    std::vector<bool> presses;
    auto p = button.OnPress().Subscribe([&](Widget&, bool down) { presses.push_back(down); });
    auto c = button.OnClick().Subscribe([&](Widget&) { ++clicks; });
    Press(root, {50, 50});
    // Input goes off while the button is held. The press must end with exactly one false and no
    // click, and the release and new press that follow must add nothing.
    root.SetInputEnabled(false);
    Release(root, {50, 50});
    Press(root, {50, 50});
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    EXPECT_EQ(clicks, 0);
    // The held pointer must be forgotten too, although its release arrived while input was off.
    EXPECT_EQ(root.ActivePointers(), 0);
}

// The slider spans x 100..400 in the root; its value follows the finger.
struct SliderScene : Scene {
    Slider* slider;
    // The Scene constructor has already sized the root, so the layout here gives the track its
    // final bounds before a test presses it.
    SliderScene()
    {
        slider = &root.Tree().Add<Slider>("slider");
        slider->Place(Anchor::TopLeft(), {100, 500}, {300, 40});
        root.Layout();
    }
};

TEST_F(SliderScene, DragYieldsTheValueUnderTheFinger)
{
    std::vector<bool> thumbPresses;
    auto sub = slider->Thumb().OnPress().Subscribe(
        [&](Widget&, bool down) { thumbPresses.push_back(down); });
    // Pressed on the thumb (at 0), dragged across, beyond both ends and back.
    Press(root, {100, 520});
    // The value is (x - 100) / 300, clamped to 0..1: x 175 gives 75 / 300 = 0.25, 520 stops at 1
    // and 40 stops at 0.
    const std::pair<float, float> path[] = {{175, 0.25f}, {250, 0.5f}, {399.99f, 1.0f},
                                            {520, 1.0f},  {40, 0.0f},  {310, 0.7f}};
    for (const auto& [x, value] : path) {
        MoveTo(root, {x, 560}); // off the track vertically: the drag keeps going
        root.Update(1.0f / 60);
        EXPECT_NEAR(slider->Value(), value, 1e-3f) << x;
    }
    // The release position counts as well, without another Update: (325 - 100) / 300 = 0.75.
    Release(root, {325, 560});
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    // The thumb hears one press and one release, although the finger was far off it in between.
    EXPECT_EQ(thumbPresses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(slider->IsDragging());
}

TEST_F(SliderScene, TheEnlargedThumbAreaAndTheTrackBothStartADrag)
{
    slider->SetValue(0.5f);
    root.Layout();
    // The thumb is 40 x 40 at x 250; enlarged by 1.5 it reaches y 490 (track starts at 500).
    Press(root, {255, 492});
    EXPECT_TRUE(slider->IsDragging());
    // The value jumps to the finger, (255 - 100) / 300, rather than keeping the distance between
    // the finger and the thumb's centre.
    EXPECT_NEAR(slider->Value(), 155.0f / 300, 1e-3f);
    Release(root, {255, 492});
    // A press on the bare track jumps there.
    Press(root, {130, 510});
    EXPECT_NEAR(slider->Value(), 0.1f, 1e-3f);
    Release(root, {130, 510});
}

TEST_F(SliderScene, KeyboardStepsAndNotifiesOnlyOnChange)
{
    std::vector<float> values;
    auto sub = slider->OnValueChanged().Subscribe([&](float v) { values.push_back(v); });
    slider->SetStep(0.25f);
    root.SetFocus(slider);
    KeyEvent right;
    right.key = SDLK_RIGHT;
    // Four steps of 0.25 lead from 0 to 1. The fifth key press changes nothing and so must not
    // notify.
    for (int i = 0; i < 5; ++i) {
        root.HandleKey(right);
    }
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(Scene, ScrollViewTakesADragFromAButtonInside)
{
    auto& view = root.Tree().Add<ScrollView>("view");
    view.Place(Anchor::TopLeft(), {0, 0}, {540, 400});
    // Content 1200 high in a view of 400 leaves 800 units to scroll.
    view.Content().SetSize({540, 1200});
    auto& row = AddButton(view.Content(), "row", {0, 0, 540, 100});
    std::vector<bool> presses;
    int clicks = 0;
    auto p = row.OnPress().Subscribe([&](Widget&, bool down) { presses.push_back(down); });
    auto c = row.OnClick().Subscribe([&](Widget&) { ++clicks; });
    root.Layout();
    Press(root, {200, 90});
    MoveTo(root, {200, 85}); // within the threshold: still the button's
    // Now 50 units from the press: the row hears its press end, and the later release is no click.
    MoveTo(root, {200, 40}); // now the view's
    MoveTo(root, {200, -10});
    root.Update(1.0f / 60);
    Release(root, {200, -10});
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    EXPECT_EQ(clicks, 0);
    // The finger moved up 100 units in all; the check asks for a clear scroll, not an exact
    // offset.
    EXPECT_GT(view.ScrollOffset().y, 40.0f);
    // The row scrolled with the content: its old place now shows what lay below it.
    root.Layout();
    EXPECT_LT(row.WorldBounds().y, 0.0f);
}

TEST_F(Scene, ClippedPartsOfAScrollViewCannotBeHit)
{
    auto& view = root.Tree().Add<ScrollView>("view");
    view.Place(Anchor::TopLeft(), {0, 100}, {540, 200});
    view.Content().SetSize({540, 1000});
    AddButton(view.Content(), "below", {0, 250, 540, 100}); // at y 350..450: outside the view
    EXPECT_EQ(HitName({100, 360}), "");
    // Inside the view but on no button, the view itself is the hit.
    EXPECT_EQ(HitName({100, 150}), "view");
}

TEST_F(Scene, KeyboardMovesTheFocusFrontFirstAndActivates)
{
    auto& back = root.Tree().Add<Panel>("screen", 0);
    auto& front = root.Tree().Add<Panel>("window", 10);
    auto& a = AddButton(back, "a", {0, 0, 10, 10});
    auto& b = AddButton(back, "b", {0, 20, 10, 10});
    auto& ok = AddButton(front, "ok", {0, 40, 10, 10});
    int okClicks = 0;
    auto sub = ok.OnClick().Subscribe([&](Widget&) { ++okClicks; });
    // The window comes first because of its depth, although it was created second; a and b keep
    // their tree order.
    EXPECT_EQ(root.FocusableWidgets(), (std::vector<Widget*>{&ok, &a, &b}));

    KeyEvent tab;
    tab.key = SDLK_TAB;
    KeyEvent backTab = tab;
    backTab.mods = KMOD_LSHIFT;
    KeyEvent enter;
    enter.key = SDLK_RETURN;
    EXPECT_TRUE(root.HandleKey(tab));
    // With nothing focused yet, Tab takes the first widget in the list.
    EXPECT_EQ(root.Focus(), &ok);
    EXPECT_TRUE(ok.HasFocus());
    EXPECT_TRUE(root.HandleKey(enter));
    EXPECT_EQ(okClicks, 1);
    // Two Tabs go from ok to a and then to b, the last in the list.
    root.HandleKey(tab);
    root.HandleKey(tab);
    EXPECT_EQ(root.Focus(), &b);
    root.HandleKey(tab);
    EXPECT_EQ(root.Focus(), &ok); // wraps around
    root.HandleKey(backTab);
    EXPECT_EQ(root.Focus(), &b);
    EXPECT_FALSE(ok.HasFocus());
}

TEST_F(Scene, AKeyHandlerSeesKeysFirst)
{
    auto& button = AddButton(root.Tree(), "b", {0, 0, 10, 10});
    root.SetFocus(&button);
    std::vector<SDL_Keycode> seen;
    // Returning true keeps the key from the focused button. Enter is therefore seen but does not
    // click, while Space is passed on and makes the one click.
    root.SetKeyHandler([&](const KeyEvent& e) {
        seen.push_back(e.key);
        return e.key == SDLK_RETURN; // it takes Enter for itself
    });
    int clicks = 0;
    auto sub = button.OnClick().Subscribe([&](Widget&) { ++clicks; });
    KeyEvent enter;
    enter.key = SDLK_RETURN;
    KeyEvent space;
    space.key = SDLK_SPACE;
    root.HandleKey(enter);
    root.HandleKey(space);
    EXPECT_EQ(seen, (std::vector<SDL_Keycode>{SDLK_RETURN, SDLK_SPACE}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Scene, MouseAndTouchEventsTravelTheSamePath)
{
    root.Resize(1080, 1920, 540, 960); // a high-density window: 2 pixels per window unit
    auto& button = AddButton(root.Tree(), "b", {100, 100, 100, 100});
    int clicks = 0;
    auto sub = button.OnClick().Subscribe([&](Widget&) { ++clicks; });
    root.Layout();

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // The way back is 150 units x 2 = 300 pixels, and 300 pixels at scale 2 = virtual 150, inside
    // the button.
    down.button.x = 150; // window units: virtual 150 at 2 pixels per unit both ways
    down.button.y = 150;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(root.HandleEvent(down));
    EXPECT_TRUE(root.HandleEvent(up));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives finger positions as a share of the window, from 0 to 1, so 150 of 540 units is
    // written as a fraction.
    finger.tfinger.x = 150.0f / 540;
    finger.tfinger.y = 150.0f / 960;
    root.HandleEvent(finger);
    // SDL reports the same touch as a mouse click too; it is not taken twice.
    SDL_Event synthetic = down;
    // SDL marks mouse events it makes from touches with this id. Refusing them keeps the total at
    // two clicks, one from the mouse and one from the finger.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(root.HandleEvent(synthetic));
    finger.type = SDL_FINGERUP;
    root.HandleEvent(finger);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(root.ActivePointers(), 0);
}

} // namespace
} // namespace ui
