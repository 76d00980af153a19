#pragma once
// Owns the widget tree of the interface and runs its frame: maps the window onto the virtual
// portrait resolution, turns SDL mouse, touch and key events into one pointer and key path,
// updates widgets and tweens, applies the deferred tree changes at the end of the frame, and
// draws through a depth-sorted draw list.
//
// A frame:  for each SDL event: root.HandleEvent(e);  root.Update(dt);  root.Render(renderer);
// The root (and with it every cached texture) must go before the renderer it drew with.
#include "ui/toolkit/Comfort.h"
#include "ui/toolkit/DrawList.h"
#include "ui/toolkit/FrameCache.h"
#include "ui/toolkit/Resources.h"
#include "ui/toolkit/SoftwareCopies.h"
#include "ui/toolkit/Widget.h"

#include <SDL.h>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class UiRoot {
public:
    explicit UiRoot(UiResources resources = {}, Vec2 baseSize = kBaseVirtualSize);
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // The top widget; it always fills the virtual area.
    Widget& Tree() { return *m_Tree; }
    UiResources& Resources() { return m_Resources; }

    // --- the view
    // The drawable size in pixels; `windowWidth/Height` (window coordinates of mouse events)
    // default to the same. Resizing only takes effect when the size differs.
    void Resize(int pixelWidth, int pixelHeight, int windowWidth = 0, int windowHeight = 0);
    const ViewMapping& View() const { return m_View; }
    Vec2 VirtualSize() const { return m_View.virtualSize; }
    // The part of the view free of notches and rounded corners, in virtual units. The whole
    // view unless set; SetSafeAreaPixels takes drawable pixels.
    Rect SafeArea() const;
    void SetSafeAreaPixels(const SDL_Rect& pixels);
    // Called after every change of the view size, before the next layout.
    Signal<Vec2>& OnResized() { return m_OnResized; }
    // The widest shape (width over height) the tree is laid out in; a wider drawable shows it
    // in the middle at that shape, with the backdrop on both sides. 0: the tree fills any shape.
    void SetMaxAspect(float aspect);
    float MaxAspect() const { return m_MaxAspect; }
    // The part of the drawable (pixels) the tree is drawn in; all of it unless letter-boxed.
    const SDL_Rect& ContentPixels() const { return m_Content; }

    // --- input
    // Mouse, touch, wheel and key events; true when the interface used the event. Touch events
    // that SDL also reports as mouse events are taken once.
    bool HandleEvent(const SDL_Event& event);
    // The single pointer path that the above feeds (also for tests and touch replays).
    void HandlePointer(const PointerEvent& event);
    // Keys go to the key handler first (the accessibility layer's focus handling); unused keys
    // do the built-in keyboard navigation: Tab / Shift+Tab move the focus, Enter and Space
    // activate, arrows adjust sliders. Returns true when the key was used.
    bool HandleKey(const KeyEvent& event);
    using KeyHandler = std::function<bool(const KeyEvent&)>;
    void SetKeyHandler(KeyHandler handler) { m_KeyHandler = std::move(handler); }
    // Blocks every pointer event (while screens switch). Presses in progress are cancelled.
    void SetInputEnabled(bool enabled);
    bool IsInputEnabled() const { return m_InputEnabled; }
    // Every press and release on the interface: (hit widget, down).
    Signal<Widget&, bool>& OnAnyPress() { return m_OnAnyPress; }
    int ActivePointers() const { return static_cast<int>(m_Pointers.size()); }
    // The topmost interactive, enabled widget under `point` (virtual units), or null.
    Widget* HitTest(Vec2 point);
    // How far a finger moves before a scroll view takes it over, in virtual units.
    void SetDragThreshold(float units) { m_DragThreshold = units; }

    // --- focus
    void SetFocus(Widget* widget);
    Widget* Focus() const { return m_Focus.Get(); }
    // Focusable widgets visible in the tree, front (highest panel depth) first, then tree order.
    std::vector<Widget*> FocusableWidgets();
    // Moves the focus along FocusableWidgets; returns the newly focused widget.
    Widget* MoveFocus(int direction);
    // Draws a ring around the focused widget (on while keys are used, off after a touch).
    void SetFocusRingVisible(bool visible) { m_FocusRingVisible = visible; }
    bool IsFocusRingVisible() const { return m_FocusRingVisible; }
    // Where the ring is drawn now (virtual units), or nullopt while none shows.
    std::optional<Rect> FocusRingBounds() const;

    // --- how the whole interface is shown (from the next update and drawing on)
    void SetComfort(const Comfort& comfort) { m_Comfort = comfort; }
    const Comfort& GetComfort() const { return m_Comfort; }

    // --- the frame
    // Runs tweens and Update of every visible widget, then applies the deferred changes.
    void Update(float dt);
    // Lays the tree out for the current view (Render does it too).
    void Layout();
    // Applies deferred creations, moves and destructions now.
    void ApplyPendingChanges();
    // True while the tree is walked for input or update: tree changes wait.
    bool IsBusy() const { return m_Busy > 0; }
    // Lays out and queues the whole tree into `list` (sorted), without rendering.
    void BuildDrawList(DrawList& list, SDL_Renderer* renderer);
    // Clears with `clear`, lays out, queues and renders. Does not present.
    void Render(SDL_Renderer* renderer, Color clear = Color::Black());
    const DrawList& LastDrawList() const { return m_DrawList; }
    // Panels under this depth are kept drawn in a layer of their own and redrawn only where
    // they change (see FrameCache); everything is drawn each frame unless set.
    void SetCachedLayerDepth(int depth) { m_CachedBelowDepth = depth; }
    // What the last Render drew.
    const RenderStats& LastRenderStats() const { return m_LastStats; }
    const FrameCache& Frames() const { return m_Frames; }
    // Something drawn over `area` of the output after Render (pixels; null for all of it): the
    // next Render draws it again.
    void DrawnOver(const SDL_Rect* area) { m_Frames.DrawnOver(area); }

private:
    friend class Widget;

    struct PointerState {
        WidgetHandle<> target;
        Vec2 start;
        Vec2 last;
        bool dragTaken = false;
    };
    struct PendingAdopt {
        WidgetHandle<> parent;
        std::unique_ptr<Widget> child;
    };
    struct PendingMove {
        WidgetHandle<> widget;
        WidgetHandle<> parent;
    };

    void QueueAdopt(Widget& parent, std::unique_ptr<Widget> child);
    void QueueMove(Widget& widget, Widget& parent);
    void QueueDestroy(Widget& widget);
    void UpdateTree(Widget& widget, float dt);
    void Visit(Widget& widget, const DrawContext& parent, DrawList& list, int depth);
    // The highest panel depth of a widget that covers the whole view this frame; what lies on
    // lower depths is hidden under it.
    void FindCovers(const Widget& widget, float alpha, int depth, int& covered) const;
    Widget* HitTestIn(Widget& widget, Vec2 point, int depth, int& bestDepth, int& order,
                      int& bestOrder);
    void CollectFocusable(Widget& widget, int depth, std::vector<std::pair<int, Widget*>>& out);
    void CancelPointer(std::int64_t pointer);
    std::int64_t TouchPointer(SDL_FingerID finger);
    Vec2 WindowToVirtual(float x, float y) const;

    UiResources m_Resources;
    Vec2 m_Base;
    std::unique_ptr<Widget> m_Tree;
    ViewMapping m_View;
    void DrawBackdrop(SDL_Renderer* renderer, int width, int height) const;

    int m_PixelWidth = 0;
    int m_PixelHeight = 0;
    int m_FullWidth = 0;
    int m_FullHeight = 0;
    float m_MaxAspect = 0.0f;
    SDL_Rect m_Content{0, 0, 0, 0};
    float m_WindowToPixelX = 1.0f;
    float m_WindowToPixelY = 1.0f;
    std::optional<SDL_Rect> m_SafePixels;
    Signal<Vec2> m_OnResized;

    int m_Busy = 0;
    std::vector<PendingAdopt> m_PendingAdopts;
    std::vector<PendingMove> m_PendingMoves;
    std::vector<WidgetHandle<>> m_PendingDestroys;

    bool m_InputEnabled = true;
    std::map<std::int64_t, PointerState> m_Pointers;
    std::map<SDL_FingerID, std::int64_t> m_Fingers;
    std::int64_t m_NextTouch = 1;
    float m_DragThreshold = 10.0f;
    Signal<Widget&, bool> m_OnAnyPress;
    KeyHandler m_KeyHandler;
    WidgetHandle<> m_Focus;
    bool m_FocusRingVisible = false;

    Comfort m_Comfort;
    DrawList m_DrawList;
    int m_CoveredBelow = INT_MIN;
    SoftwareCopies m_Copies;
    FrameCache m_Frames;
    int m_CachedBelowDepth = INT_MIN;
    RenderStats m_LastStats;
};

} // namespace ui
