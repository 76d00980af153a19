// The root's input: pointer, touch, wheel and keyboard events reach the widgets through one path
// (hit testing by drawing depth, press, drag and release, cancelled pointers), and the keyboard
// focus moves over the focusable widgets.
#include "engine/Log.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/UiRootDetail.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {

constexpr float kWheelUnits = 60.0f; // virtual units per wheel notch

} // namespace

// --- input

Widget* UiRoot::HitTestIn(Widget& widget, Vec2 point, int depth, int& bestDepth, int& order,
                          int& bestOrder)
{
    // Stricter than drawing: a disabled widget is still drawn, but neither it nor anything inside
    // it can be hit.
    if (!widget.IsVisible() || widget.m_Destroying || !widget.IsEnabled()) {
        return nullptr;
    }
    depth = detail::PanelDepth(widget, depth);
    // Counts every widget reached, interactive or not, in the order of the drawing walk. At equal
    // depth the higher number was drawn later and so lies on top.
    const int mine = order++;
    Widget* best = nullptr;
    // The best depth and order are shared by the whole search. If a panel at depth 10 was hit as
    // number 2, a button at depth 0 with number 5 loses in spite of its later place.
    if (widget.IsInteractive() && widget.HitTest(point) &&
        (depth > bestDepth || (depth == bestDepth && mine > bestOrder))) {
        best = &widget;
        bestDepth = depth;
        bestOrder = mine;
    }
    // Children are cut off at the bounds here just as in drawing, even those on higher panels.
    if (widget.ClipsChildren() && !widget.WorldBounds().Contains(point)) {
        return best;
    }
    for (std::size_t i = 0; i < widget.Children().size(); ++i) {
        if (Widget* hit =
                HitTestIn(*widget.Children()[i], point, depth, bestDepth, order, bestOrder)) {
            // A child returns a widget only if it beat everything found so far, so its result can
            // replace the earlier one unchecked.
            best = hit;
        }
    }
    return best;
}

Widget* UiRoot::HitTest(Vec2 point)
{
    // Starting values below any real depth and number, so the first hit wins even on a panel of
    // negative depth.
    int bestDepth = INT_MIN, order = 0, bestOrder = -1;
    return HitTestIn(*m_Tree, point, 0, bestDepth, order, bestOrder);
}

void UiRoot::CancelPointer(std::int64_t pointer)
{
    const auto it = m_Pointers.find(pointer);
    if (it == m_Pointers.end()) {
        return;
    }
    // Copied and erased before the widget is told, so a handler that calls back into the root no
    // longer finds this press and cannot cancel it twice.
    PointerState state = it->second;
    m_Pointers.erase(it);
    if (Widget* target = state.target.Get()) {
        PointerEvent e;
        e.type = PointerEvent::Type::Cancel;
        e.pointer = pointer;
        e.position = state.last;
        target->OnPointerCancel(e);
    }
}

void UiRoot::SetInputEnabled(bool enabled)
{
    if (m_InputEnabled == enabled) {
        return;
    }
    m_InputEnabled = enabled;
    if (!enabled) {
        detail::BusyScope busy(m_Busy);
        // Starts from the front each time instead of iterating, since the handlers may change the
        // map. Each call removes one entry, so the loop gets on.
        while (!m_Pointers.empty()) {
            CancelPointer(m_Pointers.begin()->first);
        }
    }
}

void UiRoot::HandlePointer(const PointerEvent& e)
{
    if (!m_InputEnabled) {
        return;
    }
    // Keeps tree changes queued while handlers run, so a widget that asks for its own destruction
    // in a handler is still there for the calls after it.
    detail::BusyScope busy(m_Busy);
    switch (e.type) {
    case PointerEvent::Type::Down: {
        // A second press of the same pointer means its release never arrived; the old target gets
        // a cancel instead of staying pressed.
        CancelPointer(e.pointer);
        // The tree may have changed since the last drawing, and hit testing needs the current
        // places.
        Layout();
        Widget* target = HitTest(e.position);
        // Stored even when nothing was hit, and before the target hears of it: HandleEvent looks
        // the entry up to tell whether the press was used, and a handler that disables input must
        // find it to cancel it.
        m_Pointers[e.pointer] = {target ? target->Handle() : WidgetHandle<>{}, e.position,
                                 e.position, false};
        // Synthetic presses leave the ring alone; a real mouse or touch press hides it.
        if (e.source != PointerEvent::Source::Synthetic) {
            m_FocusRingVisible = false;
        }
        if (target) {
            target->OnPointerDown(e);
            m_OnAnyPress.Emit(*target, true);
        }
        break;
    }
    case PointerEvent::Type::Move: {
        const auto it = m_Pointers.find(e.pointer);
        if (it == m_Pointers.end()) {
            return;
        }
        PointerState& state = it->second;
        Widget* target = state.target.Get();
        // Measured from where the press began, so a slow drag adds up. At the default threshold of
        // 10, a move by (6, 8) is exactly 10 and not yet enough, while (6, 9) is.
        const Vec2 delta = e.position - state.start;
        if (target && !state.dragTaken && !target->KeepsDrag() &&
            std::hypot(delta.x, delta.y) > m_DragThreshold) {
            // The nearest ancestor willing to take the drag wins. The pressed widget is cancelled,
            // so lifting the finger does not click it, and the ancestor gets a press at the
            // current position, so its drag starts from there without a jump.
            for (Widget* up = target->Parent(); up; up = up->Parent()) {
                if (up->TakesDrag(delta)) {
                    target->OnPointerCancel(e);
                    state.target = up->Handle();
                    state.dragTaken = true;
                    PointerEvent down = e;
                    down.type = PointerEvent::Type::Down;
                    up->OnPointerDown(down);
                    target = up;
                    break;
                }
            }
            // Also set when no ancestor wanted the drag; the pressed widget then keeps it until
            // release.
            state.dragTaken = true; // decided once per press
        }
        state.last = e.position;
        if (target) {
            target->OnPointerMove(e);
        }
        break;
    }
    case PointerEvent::Type::Up:
    case PointerEvent::Type::Cancel: {
        const auto it = m_Pointers.find(e.pointer);
        if (it == m_Pointers.end()) {
            return;
        }
        // Copied and erased first, as in CancelPointer, so a handler that disables input does not
        // cancel a press that has just ended.
        const PointerState state = it->second;
        m_Pointers.erase(it);
        if (Widget* target = state.target.Get()) {
            if (e.type == PointerEvent::Type::Up) {
                // The second argument tells the widget whether the release was still over it.
                // After a takeover this is the ancestor, which is also the widget the signal below
                // names.
                target->OnPointerUp(e, target->HitTest(e.position));
            } else {
                target->OnPointerCancel(e);
            }
            if (state.target.Get()) {
                m_OnAnyPress.Emit(*target, false);
            }
        }
        break;
    }
    case PointerEvent::Type::Wheel: {
        Layout();
        // A wheel turn needs no press. It starts at the widget under the pointer and climbs to the
        // first one that accepts the movement.
        for (Widget* w = HitTest(e.position); w; w = w->Parent()) {
            if (w->TakesDrag(e.wheel)) {
                w->OnWheel(e);
                break;
            }
        }
        break;
    }
    }
}

Vec2 UiRoot::WindowToVirtual(float x, float y) const
{
    // Window coordinates become drawable pixels, then pixels inside the content box, then virtual
    // units. With a ratio of 2 and a box at 425, x = 400 becomes 800 and then 375 before scaling.
    return m_View.ToVirtual({x * m_WindowToPixelX - static_cast<float>(m_Content.x),
                             y * m_WindowToPixelY - static_cast<float>(m_Content.y)});
}

std::int64_t UiRoot::TouchPointer(SDL_FingerID finger)
{
    const auto it = m_Fingers.find(finger);
    if (it != m_Fingers.end()) {
        return it->second;
    }
    // Touch numbers start at 1 because 0 is the mouse, and they are not reused, so a new touch is
    // not mistaken for an earlier one even if SDL repeats the finger id.
    const std::int64_t id = m_NextTouch++;
    m_Fingers[finger] = id;
    return id;
}

bool UiRoot::HandleEvent(const SDL_Event& event)
{
    PointerEvent p;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse events; those are dropped here because the finger
        // events below already carry them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return false;
        }
        p.type =
            event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up;
        p.source = PointerEvent::Source::Mouse;
        p.pointer = 0;
        p.position =
            WindowToVirtual(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_MOUSEMOTION:
        // Movement without a press is ignored, so widgets get no hover events.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !m_Pointers.contains(0)) {
            return false;
        }
        p.type = PointerEvent::Type::Move;
        p.source = PointerEvent::Source::Mouse;
        p.pointer = 0;
        p.position =
            WindowToVirtual(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
            return false;
        }
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        p.type = PointerEvent::Type::Wheel;
        p.source = PointerEvent::Source::Mouse;
        p.position = WindowToVirtual(static_cast<float>(mx), static_cast<float>(my));
        // Undoes the reversed direction some systems report: 1.5 notches marked as flipped become
        // -90 units.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        p.wheel = {event.wheel.preciseX * kWheelUnits * flip,
                   event.wheel.preciseY * kWheelUnits * flip};
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        p.type = event.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                 : event.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                              : PointerEvent::Type::Move;
        p.source = PointerEvent::Source::Touch;
        // A finger whose press was not seen has no number, and giving it one now would leave an
        // entry without a press.
        if (event.type != SDL_FINGERDOWN && !m_Fingers.contains(event.tfinger.fingerId)) {
            return false;
        }
        p.pointer = TouchPointer(event.tfinger.fingerId);
        if (event.type == SDL_FINGERUP) {
            // Forgotten before the release is handled; the number is already in `p`, and the next
            // touch gets a new one.
            m_Fingers.erase(event.tfinger.fingerId);
        }
        // SDL gives finger positions as fractions of the window, so they are scaled by the full
        // drawable, not by the content box, before the box offset is taken off.
        p.position = m_View.ToVirtual(
            {event.tfinger.x * static_cast<float>(m_FullWidth) - static_cast<float>(m_Content.x),
             event.tfinger.y * static_cast<float>(m_FullHeight) - static_cast<float>(m_Content.y)});
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        KeyEvent k;
        k.key = event.key.keysym.sym;
        k.mods = event.key.keysym.mod;
        k.down = event.type == SDL_KEYDOWN;
        k.repeat = event.key.repeat != 0;
        return HandleKey(k);
    }
    case SDL_TEXTINPUT: {
        KeyEvent k;
        k.text = event.text.text;
        return HandleKey(k);
    }
    default:
        return false;
    }
    const auto before = m_Pointers.find(p.pointer);
    // Looked up before handling, because a release erases its entry. A press has no target until
    // it has been handled, so it is looked up again afterwards.
    bool used = before != m_Pointers.end() && before->second.target.Get() != nullptr;
    HandlePointer(p);
    if (p.type == PointerEvent::Type::Down) {
        const auto after = m_Pointers.find(p.pointer);
        used = after != m_Pointers.end() && after->second.target.Get() != nullptr;
    }
    return used;
}

// --- keys and focus

bool UiRoot::HandleKey(const KeyEvent& event)
{
    detail::BusyScope busy(m_Busy);
    // The handler sees everything, key releases and typed text included; only plain key presses go
    // on to the navigation below.
    if (m_KeyHandler && m_KeyHandler(event)) {
        m_FocusRingVisible = true;
        return true;
    }
    if (!event.down || !event.text.empty()) {
        return false;
    }
    Widget* focus = Focus();
    switch (event.key) {
    case SDLK_TAB:
        m_FocusRingVisible = true;
        return MoveFocus(event.Shift() ? -1 : 1) != nullptr;
    case SDLK_DOWN:
        m_FocusRingVisible = true;
        return MoveFocus(1) != nullptr;
    case SDLK_UP:
        m_FocusRingVisible = true;
        return MoveFocus(-1) != nullptr;
    case SDLK_LEFT:
    case SDLK_RIGHT:
        m_FocusRingVisible = true;
        // A widget that can adjust itself keeps the arrow key; otherwise left and right move the
        // focus like up and down.
        if (focus && focus->Adjust(event.key == SDLK_RIGHT ? 1 : -1)) {
            return true;
        }
        return MoveFocus(event.key == SDLK_RIGHT ? 1 : -1) != nullptr;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
        m_FocusRingVisible = true;
        // Repeats are refused, so holding the key down activates the widget once.
        return focus && !event.repeat && focus->Activate();
    default:
        return false;
    }
}

void UiRoot::SetFocus(Widget* widget)
{
    Widget* old = m_Focus.Get();
    if (old == widget) {
        return;
    }
    // Set before either widget is told, so a handler that asks for the focus gets the new one. The
    // old widget hears first.
    m_Focus = widget ? widget->Handle() : WidgetHandle<>{};
    if (old) {
        old->OnFocus(false);
    }
    if (widget) {
        widget->OnFocus(true);
        // A widget that stands in for another's focus (a place on the map the reader walks to)
        // is brought into view by its owner.
        auto* view = widget->IsFocusable() && widget->Parent()
                         ? widget->Parent()->FindAncestor<ScrollView>()
                         : nullptr;
        if (view != nullptr) {
            Layout();
            view->ScrollIntoView(*widget);
        }
    }
}

void UiRoot::CollectFocusable(Widget& widget, int depth, std::vector<std::pair<int, Widget*>>& out)
{
    if (!widget.IsVisible() || widget.m_Destroying || !widget.IsEnabled()) {
        return;
    }
    depth = detail::PanelDepth(widget, depth);
    if (widget.IsFocusable()) {
        out.emplace_back(depth, &widget);
    }
    for (std::size_t i = 0; i < widget.Children().size(); ++i) {
        CollectFocusable(*widget.Children()[i], depth, out);
    }
}

std::vector<Widget*> UiRoot::FocusableWidgets()
{
    std::vector<std::pair<int, Widget*>> found;
    CollectFocusable(*m_Tree, 0, found);
    // The sort is stable, so widgets at the same depth keep their tree order: depths 0, 10, 0
    // become 10, 0, 0 with the two zeros in sequence.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Widget*> out;
    out.reserve(found.size());
    for (const auto& f : found) {
        out.push_back(f.second);
    }
    return out;
}

Widget* UiRoot::MoveFocus(int direction)
{
    const auto list = FocusableWidgets();
    if (list.empty()) {
        SetFocus(nullptr);
        return nullptr;
    }
    const auto it = std::find(list.begin(), list.end(), Focus());
    const int n = static_cast<int>(list.size());
    int index;
    // Nothing focused, or a focus that is now hidden or disabled: going forward starts at the
    // first widget, going back at the last.
    if (it == list.end()) {
        index = direction >= 0 ? 0 : n - 1;
    } else {
        // The added n keeps the remainder from being negative: with five widgets, going back from
        // index 0 gives -1, then 4. With a single widget the focus stays put and is still
        // returned, so the key counts as used.
        index = ((static_cast<int>(it - list.begin()) + direction) % n + n) % n;
    }
    SetFocus(list[static_cast<std::size_t>(index)]);
    return list[static_cast<std::size_t>(index)];
}

} // namespace ui
