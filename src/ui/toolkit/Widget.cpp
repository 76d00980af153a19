/*
 * Holds a widget's place in the tree, its layout, its input signals and its frame step. Adopt,
 * Reparent, BringToFront and Destroy find the root by climbing parent pointers; a busy root gets
 * the adoption or move in its queue, otherwise ApplyAdopt and Detach edit the child vector on the
 * spot. Layout runs from parent to child and caches m_Rect and m_World, which HitTest and
 * WorldBounds read, so setter calls show there only after the next layout.
 */
#include "ui/toolkit/Widget.h"

#include "engine/Log.h"
#include "ui/toolkit/UiRoot.h"

#include <algorithm>
#include <cmath>

namespace ui {

Widget::Widget(std::string name) : m_Name(std::move(name)) {}

Widget::~Widget()
{
    // Handles read null while the children go.
    m_Life.reset();
}

UiRoot* Widget::Root() const
{
    const Widget* w = this;
    while (w->m_Parent) {
        w = w->m_Parent;
    }
    // Null for a subtree that hangs under no root; callers then take the immediate path.
    return w->m_OwnerRoot;
}

Widget& Widget::Adopt(std::unique_ptr<Widget> child)
{
    Widget& ref = *child;
    UiRoot* root = Root();
    // A queued child already has a parent pointer but is not in m_Children yet, so Find and
    // Broadcast do not reach it.
    if (root && root->IsBusy()) {
        child->m_Parent = this; // so that Root() answers before it joins
        root->QueueAdopt(*this, std::move(child));
    } else {
        ApplyAdopt(std::move(child));
    }
    return ref;
}

void Widget::ApplyAdopt(std::unique_ptr<Widget> child)
{
    child->m_Parent = this;
    m_Children.push_back(std::move(child));
}

std::unique_ptr<Widget> Widget::Detach(Widget& child)
{
    // Matches direct children only. Null means that the widget is not in m_Children, for instance
    // because its adoption is still queued.
    const auto it = std::find_if(m_Children.begin(), m_Children.end(),
                                 [&](const auto& c) { return c.get() == &child; });
    if (it == m_Children.end()) {
        return nullptr;
    }
    auto owned = std::move(*it);
    m_Children.erase(it);
    owned->m_Parent = nullptr;
    return owned;
}

void Widget::Reparent(Widget& parent)
{
    // Starts at the new parent itself, so a move under itself is refused too. A cycle would make
    // Root() climb forever.
    for (const Widget* w = &parent; w; w = w->m_Parent) {
        if (w == this) {
            engine::log::Warning("[UI] '{}' cannot be moved under its own descendant '{}'", m_Name,
                                 parent.m_Name);
            return;
        }
    }
    UiRoot* root = Root();
    if (root && root->IsBusy()) {
        root->QueueMove(*this, parent);
        return;
    }
    // The owning pointer sits in the parent's vector, so a widget without a parent stays where it
    // is.
    if (m_Parent) {
        auto self = m_Parent->Detach(*this);
        if (self) {
            parent.ApplyAdopt(std::move(self));
        }
    }
}

void Widget::Destroy()
{
    if (m_Destroying) {
        return;
    }
    // Set before queueing, so repeated calls queue the widget once.
    m_Destroying = true;
    // Without a root, the detached pointer deletes this object at the end of its branch; no member
    // may be touched after that.
    if (UiRoot* root = Root()) {
        root->QueueDestroy(*this);
    } else if (m_Parent) {
        // Not in a live tree: nothing walks it, so it can go at once.
        auto self = m_Parent->Detach(*this);
    }
}

void Widget::DestroyAfter(float seconds)
{
    // Zero or less expires in the next StepFrame, after its Update. A negative timer means none is
    // set, hence the clamp to 0.
    m_DestroyTimer = seconds > 0 ? seconds : 0.0f;
}

bool Widget::IsDestroying() const
{
    for (const Widget* w = this; w; w = w->m_Parent) {
        if (w->m_Destroying) {
            return true;
        }
    }
    return false;
}

void Widget::BringToFront()
{
    if (!m_Parent) {
        return;
    }
    UiRoot* root = Root();
    if (root && root->IsBusy()) {
        root->QueueMove(*this, *m_Parent);
        return;
    }
    // Copied first because Detach clears m_Parent.
    Widget* parent = m_Parent;
    auto self = parent->Detach(*this);
    parent->ApplyAdopt(std::move(self));
}

Widget* Widget::Find(std::string_view name) const
{
    // A child is tested before its own descendants, and earlier siblings' subtrees before later
    // ones, so the first match in that order wins among duplicate names.
    for (const auto& child : m_Children) {
        if (child->m_Name == name) {
            return child.get();
        }
        if (Widget* found = child->Find(name)) {
            return found;
        }
    }
    return nullptr;
}

Widget& Widget::Place(const Anchor& anchor, Vec2 offset, Vec2 size)
{
    m_Anchor = anchor;
    m_Position = offset;
    m_Size = size;
    return *this;
}

Rect Widget::WorldBounds() const
{
    // All four corners are needed because rotation can make any of them the extreme: an unscaled
    // 100 by 20 widget turned by 90 degrees has bounds of 20 by 100.
    const Vec2 corners[4] = {m_World.Apply({0, 0}), m_World.Apply({m_Rect.w, 0}),
                             m_World.Apply({0, m_Rect.h}), m_World.Apply({m_Rect.w, m_Rect.h})};
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Widget::IsVisibleInTree() const
{
    for (const Widget* w = this; w; w = w->m_Parent) {
        if (!w->m_Visible) {
            return false;
        }
    }
    return true;
}

void Widget::SetAlpha(float alpha)
{
    m_Alpha = std::clamp(alpha, 0.0f, 1.0f);
}

bool Widget::IsEnabledInTree() const
{
    for (const Widget* w = this; w; w = w->m_Parent) {
        if (!w->m_Enabled) {
            return false;
        }
    }
    return true;
}

bool Widget::HitTest(Vec2 point) const
{
    // Testing in local space makes the touch area follow rotation and scale. With width 40 and
    // touch scale 1.5, halfW is 30 around centre 20, so local x from -10 to 50 hits, edges
    // included.
    const Vec2 local = m_World.ApplyInverse(point);
    const float halfW = m_Rect.w * m_TouchScale.x / 2;
    const float halfH = m_Rect.h * m_TouchScale.y / 2;
    return std::fabs(local.x - m_Rect.w / 2) <= halfW && std::fabs(local.y - m_Rect.h / 2) <= halfH;
}

std::string Widget::AccessibleText() const
{
    return m_AccessibleText;
}

bool Widget::Activate()
{
    if (!m_Interactive || !IsEnabledInTree() || IsDestroying()) {
        return false;
    }
    m_OnPress.Emit(*this, true);
    m_OnPress.Emit(*this, false);
    m_OnClick.Emit(*this);
    return true;
}

bool Widget::Adjust(int steps)
{
    (void)steps;
    return false;
}

Tween& Widget::AddTween(std::unique_ptr<Tween> tween)
{
    Tween& ref = *tween;
    m_Tweens.push_back(std::move(tween));
    return ref;
}

void Widget::RemoveTween(const Tween& tween)
{
    for (auto& t : m_Tweens) {
        if (t.get() == &tween) {
            // It may be the tween whose callback is running: park it until the next frame.
            m_RetiredTweens.push_back(std::move(t));
        }
    }
    // Moved-out slots stay null until here, since erasing inside the loop would invalidate its
    // iterators.
    std::erase(m_Tweens, nullptr);
}

void Widget::StopTweens()
{
    for (auto& t : m_Tweens) {
        t->Stop();
    }
}

void Widget::Broadcast(std::string_view message)
{
    OnMessage(message);
    // By index, with the size read again each time, because OnMessage may add children and
    // reallocate the vector.
    for (std::size_t i = 0; i < m_Children.size(); ++i) {
        m_Children[i]->Broadcast(message);
    }
}

void Widget::LayoutChildren()
{
    const Vec2 size = ActualSize();
    for (auto& child : m_Children) {
        child->Layout(size, m_World);
    }
}

void Widget::Layout(Vec2 parentSize, const Transform& parentWorld)
{
    m_Rect = ComputeRect(parentSize, m_Anchor, m_Margins, m_Position, m_Size);
    const Vec2 centre{m_Rect.w / 2, m_Rect.h / 2};
    Transform local = Transform::Translate({m_Rect.x, m_Rect.y});
    const Vec2 scale = m_Scale * m_FeedbackScale;
    if (scale != Vec2{1, 1} || m_Rotation != 0.0f) {
        // The rightmost factor applies first: centre to origin, scale, rotate, back, then the
        // offset. A width of 100 at scale 2 spans -50 to 150 around its centre, while m_Rect keeps
        // 100.
        local = local * Transform::Translate(centre) * Transform::Rotate(m_Rotation) *
                Transform::Scale(scale) * Transform::Translate({-centre.x, -centre.y});
    }
    m_World = parentWorld * local;
    LayoutChildren();
}

void Widget::ResizeInLayout(Vec2 size)
{
    // m_Size feeds the next ComputeRect; m_Rect serves the pass already running.
    m_Size = size;
    m_Rect.w = size.x;
    m_Rect.h = size.y;
}

void Widget::OnPointerDown(const PointerEvent& e)
{
    (void)e;
    m_Pressed = true;
    m_OnPress.Emit(*this, true);
}

void Widget::OnPointerMove(const PointerEvent& e)
{
    (void)e;
}

void Widget::OnPointerUp(const PointerEvent& e, bool inside)
{
    (void)e;
    // A release after a cancel emits nothing, so press and release stay paired.
    if (!m_Pressed) {
        return;
    }
    // Cleared before emitting, so listeners already see IsPressed() as false.
    m_Pressed = false;
    m_OnPress.Emit(*this, false);
    if (inside) {
        m_OnClick.Emit(*this);
    }
}

void Widget::OnPointerCancel(const PointerEvent& e)
{
    (void)e;
    if (m_Pressed) {
        m_Pressed = false;
        m_OnPress.Emit(*this, false);
    }
}

void Widget::OnFocus(bool focused)
{
    m_HasFocus = focused;
    m_OnFocusChanged.Emit(focused);
}

bool Widget::ReducesMotion() const
{
    const UiRoot* root = Root();
    return root != nullptr && root->GetComfort().reducedMotion;
}

void Widget::StepFrame(float dt, bool reducedMotion)
{
    m_RetiredTweens.clear();
    if (!m_Started) {
        m_Started = true;
        Start();
    }
    // An index survives callbacks that add tweens; those appended here are stepped in this same
    // frame.
    for (std::size_t i = 0; i < m_Tweens.size(); ++i) {
        if (m_Destroying) {
            return; // a callback closed it: the rest never runs
        }
        if (m_Tweens[i] && reducedMotion) {
            m_Tweens[i]->StepWithoutMotion(dt);
        } else if (m_Tweens[i]) {
            m_Tweens[i]->Step(dt);
        }
    }
    // Catches a Destroy() from Start or from the last tween, which the loop's check misses.
    if (m_Destroying) {
        return;
    }
    Update(dt);
    if (m_DestroyTimer >= 0) {
        // With 0.05 left and dt 0.02, the timer reads 0.03, 0.01, then -0.01, so the third step
        // destroys the widget.
        m_DestroyTimer -= dt;
        if (m_DestroyTimer <= 0) {
            m_DestroyTimer = -1;
            Destroy();
        }
    }
}

} // namespace ui
