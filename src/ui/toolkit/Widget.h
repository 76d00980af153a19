#pragma once
// The node of the retained interface tree: layout by anchors in virtual units, visibility,
// alpha and colour, scale and rotation about its centre, input, tweens, accessibility hooks
// and children. Structural changes made while the tree is busy (input or update) and every
// destruction take effect at the end of the frame.
#include "ui/toolkit/DrawContext.h"
#include "ui/toolkit/Handle.h"
#include "ui/toolkit/Input.h"
#include "ui/toolkit/Layout.h"
#include "ui/toolkit/Signal.h"
#include "ui/toolkit/Tween.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ui {

class UiRoot;

enum class AccessibleRole { None, Text, Button, Toggle, Slider, Image, Group };

// Whatever the accessibility layer keeps beside a widget; owned by the widget.
class AccessibleHook {
public:
    virtual ~AccessibleHook() = default;
};

class Widget {
public:
    explicit Widget(std::string name = {});
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // --- identity and tree
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    Widget* Parent() const { return m_Parent; }
    const std::vector<std::unique_ptr<Widget>>& Children() const { return m_Children; }
    UiRoot* Root() const;

    // Creates a child; it joins the tree at once, or at the end of the frame while the tree is
    // busy. The reference stays valid until the child is destroyed.
    template <class T, class... Args> T& Add(Args&&... args)
    {
        static_assert(std::is_base_of_v<Widget, T>);
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *child;
        Adopt(std::move(child));
        return ref;
    }
    Widget& Adopt(std::unique_ptr<Widget> child);
    // Moves this widget under `parent` (keeping its layout settings), deferred like Add.
    void Reparent(Widget& parent);
    // Removes the widget and its children at the end of the frame. Until then it neither
    // updates, draws nor receives input, and handles still resolve; afterwards they read null.
    void Destroy();
    // Destroy() once the widget has been shown (updated) for `seconds`.
    void DestroyAfter(float seconds);
    bool IsDestroying() const; // this widget or an ancestor
    // Orders the widget among its siblings (later draws on top).
    void BringToFront();

    // Depth-first search of the descendants (not this widget) by name.
    Widget* Find(std::string_view name) const;
    template <class T> T* Find(std::string_view name) const { return dynamic_cast<T*>(Find(name)); }
    // Nearest ancestor (or this) of type T.
    template <class T> T* FindAncestor()
    {
        for (Widget* w = this; w; w = w->m_Parent) {
            if (auto* t = dynamic_cast<T*>(w)) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T = Widget> WidgetHandle<T> Handle()
    {
        return WidgetHandle<T>(m_Life, static_cast<T*>(this));
    }

    // --- layout (virtual units)
    void SetAnchor(const Anchor& anchor) { m_Anchor = anchor; }
    const Anchor& GetAnchor() const { return m_Anchor; }
    // Offset from the anchored point; position tweens move it.
    void SetPosition(Vec2 offset) { m_Position = offset; }
    Vec2 Position() const { return m_Position; }
    // Size on pinned axes; stretched axes take the parent's span minus the margins.
    void SetSize(Vec2 size) { m_Size = size; }
    Vec2 Size() const { return m_Size; }
    void SetMargins(const Insets& margins) { m_Margins = margins; }
    const Insets& Margins() const { return m_Margins; }
    // Anchor, offset and size in one call.
    Widget& Place(const Anchor& anchor, Vec2 offset, Vec2 size);

    // The rectangle from the last layout, in the parent's local space.
    const Rect& LayoutRect() const { return m_Rect; }
    Vec2 ActualSize() const { return {m_Rect.w, m_Rect.h}; }
    // Local space -> the root's virtual space, from the last layout.
    const Transform& WorldTransform() const { return m_World; }
    // Axis-aligned bounds in the root's virtual space.
    Rect WorldBounds() const;

    // --- transform about the centre
    void SetScale(Vec2 scale) { m_Scale = scale; }
    void SetScale(float scale) { m_Scale = {scale, scale}; }
    Vec2 Scale() const { return m_Scale; }
    void SetRotation(float degrees) { m_Rotation = degrees; }
    float Rotation() const { return m_Rotation; }

    // --- appearance
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }
    bool IsVisibleInTree() const;
    void SetAlpha(float alpha);
    float Alpha() const { return m_Alpha; }
    void SetColor(Color color) { m_Color = color; }
    Color GetColor() const { return m_Color; }
    // A promise that, shown at full opacity, the widget paints every pixel of its rectangle
    // opaque: whatever lies below it and under the whole view is then not drawn at all (nor
    // rasterised), as a full-screen cover over a screen and a screen over the world map.
    void SetCoversView(bool covers) { m_CoversView = covers; }
    bool CoversView() const { return m_CoversView; }
    // Children outside this widget's rectangle are clipped away (scroll views).
    void SetClipChildren(bool clip) { m_ClipChildren = clip; }
    bool ClipsChildren() const { return m_ClipChildren; }

    // --- input
    // Only interactive widgets are hit by pointers; a hit on a child beats its parent, a higher
    // panel depth beats tree order.
    void SetInteractive(bool interactive) { m_Interactive = interactive; }
    bool IsInteractive() const { return m_Interactive; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    bool IsEnabledInTree() const;
    // The touch area grows by this factor about the centre (1.5 for slider thumbs).
    void SetTouchScale(Vec2 factor) { m_TouchScale = factor; }
    Vec2 TouchScale() const { return m_TouchScale; }
    // Whether `point` (root virtual space) lies in the touch area.
    virtual bool HitTest(Vec2 point) const;

    // Press listeners: (widget, true) on press, (widget, false) on release or cancel.
    Signal<Widget&, bool>& OnPress() { return m_OnPress; }
    // A press released over the widget.
    Signal<Widget&>& OnClick() { return m_OnClick; }

    // --- accessibility and keyboard
    void SetAccessibleText(std::string text) { m_AccessibleText = std::move(text); }
    // The set text, else what the widget shows (a label's text without colour codes, a
    // button's label).
    virtual std::string AccessibleText() const;
    virtual AccessibleRole Role() const { return m_Role; }
    void SetRole(AccessibleRole role) { m_Role = role; }
    void SetFocusable(bool focusable) { m_Focusable = focusable; }
    virtual bool IsFocusable() const { return m_Focusable; }
    // Keyboard activation (Enter or Space): true when it did something. Buttons press and
    // release, toggles flip.
    virtual bool Activate();
    // Arrow keys on adjustable widgets (sliders): true when the value changed.
    virtual bool Adjust(int steps);
    bool HasFocus() const { return m_HasFocus; }
    Signal<bool>& OnFocusChanged() { return m_OnFocusChanged; }
    void SetAccessibleHook(std::unique_ptr<AccessibleHook> hook) { m_Hook = std::move(hook); }
    AccessibleHook* GetAccessibleHook() const { return m_Hook.get(); }

    // --- tweens owned by the widget; they run while it is visible in the tree
    template <class T, class... Args> T& AddTween(Args&&... args)
    {
        auto tween = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *tween;
        m_Tweens.push_back(std::move(tween));
        return ref;
    }
    Tween& AddTween(std::unique_ptr<Tween> tween);
    void RemoveTween(const Tween& tween);
    void StopTweens();
    const std::vector<std::unique_ptr<Tween>>& Tweens() const { return m_Tweens; }

    // --- messages and subscriptions
    // Calls OnMessage on this widget and every descendant.
    void Broadcast(std::string_view message);
    // Keeps a subscription alive exactly as long as this widget.
    void Keep(Subscription subscription) { m_Kept.push_back(std::move(subscription)); }

    // --- frame hooks, for derived widgets
    // Once, before the first update in which the widget is in a root's tree and visible.
    virtual void Start() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void OnMessage(std::string_view message) { (void)message; }
    // When the end-of-frame destruction reaches the widget, before its children go.
    virtual void OnDestroy() {}
    // Positions the children; the default applies their anchors. Grids override it.
    virtual void LayoutChildren();
    // Queues the widget's own drawing; children are drawn after it.
    virtual void Draw(DrawContext& ctx) { (void)ctx; }

    // Pointer hooks; the default emits the press and click listeners.
    virtual void OnPointerDown(const PointerEvent& e);
    virtual void OnPointerMove(const PointerEvent& e);
    virtual void OnPointerUp(const PointerEvent& e, bool inside);
    virtual void OnPointerCancel(const PointerEvent& e);
    virtual void OnWheel(const PointerEvent& e) { (void)e; }
    // A drag that starts on this widget stays with it instead of scrolling its scroll view.
    virtual bool KeepsDrag() const { return false; }
    // A scroll view takes over drags of its descendants.
    virtual bool TakesDrag(Vec2 delta) const
    {
        (void)delta;
        return false;
    }
    virtual void OnFocus(bool focused);
    bool IsPressed() const { return m_Pressed; }

    // Lays this widget out in a parent of `parentSize` whose local space maps to the root by
    // `parentWorld`, then its children.
    void Layout(Vec2 parentSize, const Transform& parentWorld);

protected:
    // A scale on top of Scale() for press feedback, so that it never fights a scale tween.
    void SetFeedbackScale(float scale) { m_FeedbackScale = scale; }
    void SetPressed(bool pressed) { m_Pressed = pressed; }
    // For widgets that size themselves while laying out their children (grids).
    void ResizeInLayout(Vec2 size);
    // The player asked for still pictures (the root's comfort); false outside a root.
    bool ReducesMotion() const;

private:
    friend class UiRoot;

    void ApplyAdopt(std::unique_ptr<Widget> child);
    std::unique_ptr<Widget> Detach(Widget& child);
    void StepFrame(float dt, bool reducedMotion);

    std::string m_Name;
    Widget* m_Parent = nullptr;
    UiRoot* m_OwnerRoot = nullptr; // set on the root widget only
    std::vector<std::unique_ptr<Widget>> m_Children;
    std::shared_ptr<char> m_Life = std::make_shared<char>();

    Anchor m_Anchor = Anchor::TopLeft();
    Vec2 m_Position;
    Vec2 m_Size{100, 100};
    Insets m_Margins;
    Rect m_Rect;
    Transform m_World;
    Vec2 m_Scale{1, 1};
    float m_FeedbackScale = 1.0f;
    float m_Rotation = 0.0f;

    bool m_Visible = true;
    float m_Alpha = 1.0f;
    Color m_Color = Color::White();
    bool m_ClipChildren = false;
    bool m_CoversView = false;

    bool m_Interactive = false;
    bool m_Enabled = true;
    bool m_Pressed = false;
    Vec2 m_TouchScale{1, 1};
    Signal<Widget&, bool> m_OnPress;
    Signal<Widget&> m_OnClick;

    std::string m_AccessibleText;
    AccessibleRole m_Role = AccessibleRole::None;
    bool m_Focusable = false;
    bool m_HasFocus = false;
    Signal<bool> m_OnFocusChanged;
    std::unique_ptr<AccessibleHook> m_Hook;

    std::vector<std::unique_ptr<Tween>> m_Tweens;
    std::vector<std::unique_ptr<Tween>> m_RetiredTweens;
    std::vector<Subscription> m_Kept;
    bool m_Started = false;
    bool m_Destroying = false;
    float m_DestroyTimer = -1.0f;
};

} // namespace ui
