/*
 * Turns the widget tree into a frame. Widgets ask for adoptions, moves and destructions through
 * queues, which are emptied after Update and again before drawing, so that no walk over the tree
 * loses a widget under its feet. Drawing then runs in a fixed order: layout, the search for a
 * covering panel, the walk that fills the draw list, and the sort. All of it relies on the view
 * mapping that Resize derives from the output size, and on the busy counter shared with the input
 * code.
 */
#include "ui/toolkit/UiRoot.h"

#include "engine/Log.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/toolkit/UiRootDetail.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {

// Runs the hooks from the top down while the whole subtree is still attached. The index loop reads
// the size again each time, so a hook that adds a child leaves no stale iterator.
void CallOnDestroy(Widget& w)
{
    w.OnDestroy();
    for (std::size_t i = 0; i < w.Children().size(); ++i) {
        CallOnDestroy(*w.Children()[i]);
    }
}

} // namespace

UiRoot::UiRoot(UiResources resources, Vec2 baseSize)
    : m_Resources(std::move(resources)), m_Base(baseSize),
      m_Tree(std::make_unique<Widget>("UIRoot"))
{
    m_Tree->m_OwnerRoot = this;
    m_Tree->SetAnchor(Anchor::Fill());
    // Gives the view a mapping before the first Resize, since Layout and SafeArea read it.
    m_View = ComputeViewMapping(0, 0, m_Base);
}

UiRoot::~UiRoot()
{
    // Widgets first: their textures may refer to the resources' renderer.
    m_Tree.reset();
}

void UiRoot::Resize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight)
{
    // Without a window size the two coordinate systems count as equal, which makes both ratios 1.
    // If the pixel size is zero as well, the earlier ratios stay.
    if (windowWidth <= 0 || windowHeight <= 0) {
        windowWidth = pixelWidth;
        windowHeight = pixelHeight;
    }
    if (windowWidth > 0 && windowHeight > 0) {
        m_WindowToPixelX = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
        m_WindowToPixelY = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
    }
    m_FullWidth = pixelWidth;
    m_FullHeight = pixelHeight;
    SDL_Rect content{0, 0, pixelWidth, pixelHeight};
    // The extra pixel is tolerance, so a drawable that only just exceeds the shape is not boxed.
    // With a limit of 0.75, a 1600 x 1000 drawable gets a content 750 wide, starting at x = 425.
    if (m_MaxAspect > 0.0f && pixelHeight > 0 &&
        static_cast<float>(pixelWidth) > m_MaxAspect * static_cast<float>(pixelHeight) + 1.0f) {
        content.w = static_cast<int>(std::lround(m_MaxAspect * static_cast<float>(pixelHeight)));
        content.x = (pixelWidth - content.w) / 2;
    }
    // Stored before the early return, because the box can move without changing size: widening
    // 1600 x 1000 to 1700 at a limit of 0.75 keeps the width of 750 but shifts x from 425 to 475.
    m_Content = content;
    if (content.w == m_PixelWidth && content.h == m_PixelHeight) {
        return;
    }
    m_PixelWidth = content.w;
    m_PixelHeight = content.h;
    m_View = ComputeViewMapping(content.w, content.h, m_Base);
    // Emitted once m_View is up to date, so listeners that ask the root for its size get the new
    // one.
    m_OnResized.Emit(m_View.virtualSize);
}

void UiRoot::SetMaxAspect(float aspect)
{
    if (aspect == m_MaxAspect) {
        return;
    }
    m_MaxAspect = aspect;
    if (m_FullWidth > 0 && m_FullHeight > 0) {
        // Resize works the ratios out anew from the dummy window size of 1 x 1, so the real ones
        // are put back afterwards; otherwise mouse positions would be scaled by the whole pixel
        // size.
        const float toPixelX = m_WindowToPixelX;
        const float toPixelY = m_WindowToPixelY;
        Resize(m_FullWidth, m_FullHeight, 1, 1);
        m_WindowToPixelX = toPixelX;
        m_WindowToPixelY = toPixelY;
    }
}

void UiRoot::DrawBackdrop(SDL_Renderer* renderer, int width, int height) const
{
    // The map's evening greens in a soft lattice, with a strip of the frames' wood along the
    // game's edges: the sides belong to the game without looking like part of a screen.
    const SDL_Color base{0x2B, 0x45, 0x33, 255};
    const SDL_Color light{0x33, 0x50, 0x3B, 255};
    const SDL_Color wood{0x5C, 0x3A, 0x1E, 255};
    SDL_SetRenderDrawColor(renderer, base.r, base.g, base.b, 255);
    SDL_RenderClear(renderer);
    // The minimum keeps the tile above zero, which the loops and the division by it need. A height
    // of 1080 gives tiles of 45, with squares of 22 set in by 11.
    const int tile = std::max(16, height / 24);
    SDL_SetRenderDrawColor(renderer, light.r, light.g, light.b, 255);
    for (int y = 0; y < height; y += tile) {
        // Odd rows start one tile further right, which gives the chequered pattern.
        for (int x = ((y / tile) % 2) * tile; x < width; x += 2 * tile) {
            const SDL_Rect r{x + tile / 4, y + tile / 4, tile / 2, tile / 2};
            SDL_RenderFillRect(renderer, &r);
        }
    }
    const int edge = std::max(2, tile / 6);
    SDL_SetRenderDrawColor(renderer, wood.r, wood.g, wood.b, 255);
    // Both strips lie just outside the content, so the interface drawn later does not cover them.
    const SDL_Rect left{m_Content.x - edge, 0, edge, height};
    const SDL_Rect right{m_Content.x + m_Content.w, 0, edge, height};
    SDL_RenderFillRect(renderer, &left);
    SDL_RenderFillRect(renderer, &right);
}

Rect UiRoot::SafeArea() const
{
    const Rect whole{0, 0, m_View.virtualSize.x, m_View.virtualSize.y};
    if (!m_SafePixels) {
        return whole;
    }
    const float s = m_View.scale;
    const Rect safe{m_SafePixels->x / s, m_SafePixels->y / s, m_SafePixels->w / s,
                    m_SafePixels->h / s};
    return safe.Intersect(whole);
}

void UiRoot::SetSafeAreaPixels(const SDL_Rect& pixels)
{
    // Kept in pixels and divided by the view scale on each SafeArea call, so a new scale needs no
    // update here.
    m_SafePixels = pixels;
}

// --- tree changes

void UiRoot::QueueAdopt(Widget& parent, std::unique_ptr<Widget> child)
{
    // The queue owns the child until it is adopted, while the parent is held by handle because it
    // may be gone by then.
    m_PendingAdopts.push_back({parent.Handle(), std::move(child)});
}

void UiRoot::QueueMove(Widget& widget, Widget& parent)
{
    m_PendingMoves.push_back({widget.Handle(), parent.Handle()});
}

void UiRoot::QueueDestroy(Widget& widget)
{
    m_PendingDestroys.push_back(widget.Handle());
}

void UiRoot::ApplyPendingChanges()
{
    // OnDestroy hooks may ask for more changes; those are applied in the next round.
    for (int round = 0; round < 8; ++round) {
        if (m_PendingAdopts.empty() && m_PendingMoves.empty() && m_PendingDestroys.empty()) {
            return;
        }
        // The batches are taken out first, so that requests made by hooks land in the emptied
        // queues instead of growing a vector that is being iterated.
        auto adopts = std::move(m_PendingAdopts);
        auto moves = std::move(m_PendingMoves);
        auto destroys = std::move(m_PendingDestroys);
        m_PendingAdopts.clear();
        m_PendingMoves.clear();
        m_PendingDestroys.clear();

        detail::BusyScope busy(m_Busy);
        // Adoptions come before moves and destructions, so a widget created in this batch can
        // already be moved or destroyed in it.
        for (auto& adopt : adopts) {
            if (Widget* parent = adopt.parent.Get()) {
                parent->ApplyAdopt(std::move(adopt.child));
            } else {
                adopt.child->m_Parent = nullptr; // its parent went first; so does it
            }
        }
        for (auto& move : moves) {
            Widget* widget = move.widget.Get();
            Widget* parent = move.parent.Get();
            // The top widget has no parent and therefore cannot be moved; the check before
            // destroying spares it in the same way.
            if (widget && parent && widget->m_Parent) {
                if (auto owned = widget->m_Parent->Detach(*widget)) {
                    parent->ApplyAdopt(std::move(owned));
                }
            }
        }
        for (auto& handle : destroys) {
            Widget* widget = handle.Get();
            if (!widget || !widget->m_Parent) {
                continue;
            }
            CallOnDestroy(*widget);
            // The parent is read again because the hooks have run in between. The detached subtree
            // is freed when `owned` goes out of scope.
            if (Widget* parent = widget->m_Parent) {
                auto owned = parent->Detach(*widget);
            }
        }
    }
    if (!m_PendingDestroys.empty() || !m_PendingAdopts.empty() || !m_PendingMoves.empty()) {
        engine::log::Warning("[UI] Tree changes keep asking for more; the rest waits a frame");
    }
}

// --- frame

void UiRoot::UpdateTree(Widget& w, float dt)
{
    // Skips the whole subtree, so time stands still for everything under a hidden widget.
    if (!w.IsVisible() || w.IsDestroying()) {
        return;
    }
    w.StepFrame(dt, m_Comfort.reducedMotion);
    for (std::size_t i = 0; i < w.m_Children.size(); ++i) {
        UpdateTree(*w.m_Children[i], dt);
    }
}

void UiRoot::Update(float dt)
{
    {
        detail::BusyScope busy(m_Busy);
        UpdateTree(*m_Tree, dt);
    }
    // Still above zero when Update was called from inside an input handler; the changes then wait,
    // as the outer walk still uses the tree.
    if (m_Busy == 0) {
        ApplyPendingChanges();
    }
}

void UiRoot::Layout()
{
    m_Tree->SetMargins({});
    m_Tree->Layout(m_View.virtualSize, Transform{});
}

void UiRoot::Visit(Widget& widget, const DrawContext& parent, DrawList& list, int depth)
{
    if (!widget.IsVisible() || widget.m_Destroying) {
        return;
    }
    DrawContext ctx = parent;
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. At zero the whole subtree is
    // skipped.
    ctx.alpha = parent.alpha * widget.Alpha();
    if (ctx.alpha <= 0.0f) {
        return;
    }
    ctx.depth = detail::PanelDepth(widget, depth);
    ctx.toPixels = Transform::Scale({m_View.scale, m_View.scale}) * widget.m_World;
    // Children may sit on higher panels, so only the widget's own drawing is skipped.
    if (ctx.depth >= m_CoveredBelow) {
        widget.Draw(ctx);
    }
    // Comes after the widget's own Draw, so the clip binds only its children. Intersecting it with
    // the inherited clip means nested clips can only narrow.
    if (widget.ClipsChildren()) {
        const Rect b = widget.WorldBounds();
        const float s = m_View.scale;
        SDL_Rect clip{static_cast<int>(std::floor(b.x * s)), static_cast<int>(std::floor(b.y * s)),
                      static_cast<int>(std::ceil(b.w * s)), static_cast<int>(std::ceil(b.h * s))};
        if (ctx.clipRect) {
            SDL_Rect both{};
            if (!SDL_IntersectRect(&clip, &*ctx.clipRect, &both)) {
                return; // clipped away entirely
            }
            clip = both;
        }
        ctx.clipRect = clip;
        ctx.clip = list.AddClip(clip);
    }
    for (std::size_t i = 0; i < widget.Children().size(); ++i) {
        Visit(*widget.Children()[i], ctx, list, ctx.depth);
    }
}

void UiRoot::FindCovers(const Widget& widget, float alpha, int depth, int& covered) const
{
    if (!widget.IsVisible() || widget.m_Destroying) {
        return;
    }
    alpha *= widget.Alpha();
    if (alpha <= 0.0f) {
        return;
    }
    depth = detail::PanelDepth(widget, depth);
    // Only something opaque all the way up hides what is below: one faded ancestor brings the
    // product under 1. With a cover at depth 20, widgets at 19 and lower skip their drawing while
    // those at 20 still draw.
    if (widget.CoversView() && alpha >= 1.0f && widget.GetColor().a >= 1.0f && depth > covered) {
        const Rect b = widget.WorldBounds();
        const Vec2 view = m_View.virtualSize;
        // A panel that is still sliding in leaves part of the view open, so it does not count yet.
        if (b.x <= 0.0f && b.y <= 0.0f && b.Right() >= view.x && b.Bottom() >= view.y) {
            covered = depth;
        }
    }
    for (const auto& child : widget.Children()) {
        FindCovers(*child, alpha, depth, covered);
    }
}

void UiRoot::BuildDrawList(DrawList& list, SDL_Renderer* renderer)
{
    // The order matters: pending changes decide which widgets exist, layout places them, and both
    // walks below read those places.
    ApplyPendingChanges();
    list.Clear();
    Layout();
    m_CoveredBelow = INT_MIN;
    FindCovers(*m_Tree, 1.0f, 0, m_CoveredBelow);
    DrawContext ctx;
    ctx.list = &list;
    ctx.resources = &m_Resources;
    ctx.renderer = renderer;
    ctx.pixelScale = m_View.scale;
    ctx.textScale = m_Comfort.TextScale();
    ctx.highContrast = m_Comfort.highContrast;
    Visit(*m_Tree, ctx, list, 0);

    if (const std::optional<Rect> bounds = FocusRingBounds()) {
        const Rect b = *bounds;
        const float s = m_View.scale;
        // The ring lies outside the widget. At scale 2 it is 6 pixels thick, so a widget from
        // pixel 20 to 120 gets a top edge from 14 to 126; the side edges fit between top and
        // bottom without overlap.
        const float t = std::max(2.0f, 3.0f * s);
        const SDL_Color ring{255, 196, 0, 255};
        const SDL_FRect edges[4] = {{b.x * s - t, b.y * s - t, b.w * s + 2 * t, t},
                                    {b.x * s - t, b.Bottom() * s, b.w * s + 2 * t, t},
                                    {b.x * s - t, b.y * s, t, b.h * s},
                                    {b.Right() * s, b.y * s, t, b.h * s}};
        for (const auto& edge : edges) {
            DrawCommand cmd;
            cmd.target = edge;
            cmd.color = ring;
            // Puts the ring above every panel once the list is sorted.
            cmd.depth = INT_MAX;
            list.Push(cmd);
        }
    }
    list.Sort();
}

std::optional<Rect> UiRoot::FocusRingBounds() const
{
    const Widget* focus = m_Focus.Get();
    // A hidden widget keeps the focus but shows no ring, which returns when the widget does.
    if (!m_FocusRingVisible || focus == nullptr || !focus->IsVisibleInTree() ||
        focus->IsDestroying()) {
        return std::nullopt;
    }
    return focus->WorldBounds();
}

void UiRoot::Render(SDL_Renderer* renderer, Color clear)
{
    // The size is read every frame, so a resized window is laid out correctly in the same frame.
    // Without a renderer the list is still built, for the last known size.
    if (renderer) {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
            SDL_GetWindowSize(window, &ww, &wh);
        }
        Resize(pw, ph, ww, wh);
    }
    BuildDrawList(m_DrawList, renderer);
    if (!renderer) {
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        // Each texture switch costs an accelerated renderer a draw call; the software one
        // copies picture by picture anyway.
        m_DrawList.GroupTextures();
    }
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    if (m_Content.w < pw || m_Content.h < ph) {
        // A boxed screen draws whole: the kept picture of the frame covers the entire output.
        // A layer of its own is left as it was, still matching its tiles for when the box goes;
        // a frame kept in the window is drawn over.
        m_Frames.DrawnOver(nullptr);
        DrawBackdrop(renderer, pw, ph);
        // Clip rectangles are relative to the viewport, so the tree draws as in a window of
        // the content's size.
        SDL_RenderSetViewport(renderer, &m_Content);
        const auto& commands = m_DrawList.Commands();
        if (commands.empty() ||
            !m_Copies.Hides(renderer, commands.front(), m_Content.w, m_Content.h)) {
            // Fills a rectangle instead of clearing, because SDL_RenderClear ignores the viewport
            // and would wipe out the backdrop. The fill is left out when the first command hides
            // it anyway.
            const SDL_Color c = ToSdl(clear);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            const SDL_Rect whole{0, 0, m_Content.w, m_Content.h};
            SDL_RenderFillRect(renderer, &whole);
        }
        m_LastStats = m_DrawList.Render(renderer, &m_Copies);
        SDL_RenderSetViewport(renderer, nullptr);
    } else {
        m_LastStats =
            m_Frames.Render(renderer, m_DrawList, m_Copies, ToSdl(clear), m_CachedBelowDepth);
    }
    m_Resources.sprites.EndFrame();
}

} // namespace ui
