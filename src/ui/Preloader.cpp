/*
 * Builds listed resources out of sight so that they are drawn once ahead of need, and holds small
 * helpers for effects. The loader's Update hides the copies of the frame before, then creates new
 * ones, all at once or one per frame, with their screens and windows switched off. The effect
 * helpers also work by polling in Update: one watches for the end of a burst, the other follows
 * the layer that LayerOf finds for its target.
 */
#include "ui/Preloader.h"

#include "ui/GameScreen.h"
#include "ui/GameWindow.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/UiRoot.h"

namespace {

// A copy made only to warm the caches must never act: no game start, no focus taken.
void DisableBehaviours(ui::Widget& widget)
{
    if (auto* screen = dynamic_cast<GameScreen*>(&widget)) {
        screen->m_BehavioursEnabled = false;
    }
    if (auto* window = dynamic_cast<GameWindow*>(&widget)) {
        window->m_BehavioursEnabled = false;
    }
    // The whole tree is walked, since a screen or window may sit below the root of the copy.
    for (const auto& child : widget.Children()) {
        DisableBehaviours(*child);
    }
}

} // namespace

AssetGPULoader::AssetGPULoader() : ui::Widget("AssetGPULoader")
{
    // Out of sight: just below the bottom edge of the view.
    SetAnchor(ui::Anchor::BottomLeft());
    SetSize(ui::kBaseVirtualSize);
    SetPosition({0, ui::kBaseVirtualSize.y + 5.0f});
}

void AssetGPULoader::SetProgressCallback(ProgressUpdate callback)
{
    m_ProgressCallbacks.push_back(std::move(callback));
}

void AssetGPULoader::Start()
{
    // The total is the base for the progress value, so the paths must be in the list before Start
    // runs.
    m_TotalCount = static_cast<int>(m_PreloadObjects.size());
}

// Hiding comes before loading: a copy made in this call stays visible for the coming frame and is
// hidden by the next call. The other way round it would be hidden before it was drawn.
void AssetGPULoader::Update(float dt)
{
    // Copies drawn in the last frame have done their work.
    for (auto& copy : m_InstantiatedObjects) {
        if (ui::Widget* w = copy.Get()) {
            w->SetVisible(false);
        }
    }
    // The countdown runs only in updates that begin with an empty list, so loading time does not
    // use it up.
    if (m_PreloadObjects.empty() && m_AutoDestruct) {
        m_AutoDestructTime -= dt;
        if (m_AutoDestructTime < 0.0f) {
            Destroy();
        }
    }
    if (!m_LoadStaggered) {
        for (const std::string& path : m_PreloadObjects) {
            LoadAsset(path);
        }
        m_PreloadObjects.clear();
    } else if (!m_PreloadObjects.empty()) {
        LoadAsset(m_PreloadObjects.front());
        m_PreloadObjects.erase(m_PreloadObjects.begin());
        const float left = static_cast<float>(m_PreloadObjects.size());
        // With four assets, the first leaves three and reports 1 - 3/4 = 0.25; the last leaves
        // none and reports 1.
        const float progress =
            m_TotalCount > 0 ? 1.0f - left / static_cast<float>(m_TotalCount) : 1.0f;
        for (const auto& callback : m_ProgressCallbacks) {
            callback(progress);
        }
    }
}

void AssetGPULoader::LoadAsset(const std::string& path)
{
    auto copy = ScreenSystem::Resources().Create(path);
    if (!copy) {
        return;
    }
    // Switched off before the copy joins the tree, so it is never there with its behaviours on.
    DisableBehaviours(*copy);
    ui::Widget& added = Adopt(std::move(copy));
    m_InstantiatedObjects.push_back(added.Handle());
}

void AssetGPULoader::ClearInstances()
{
    for (auto& copy : m_InstantiatedObjects) {
        if (ui::Widget* w = copy.Get()) {
            w->Destroy();
        }
    }
    m_InstantiatedObjects.clear();
}

AutoDestructFX::AutoDestructFX(ui::ParticleBurst::Settings settings) : ui::Widget("AutoDestructFX")
{
    SetAnchor(ui::Anchor::Fill());
    m_Particles = &Add<ui::ParticleBurst>("Particles", std::move(settings));
    m_Particles->SetAnchor(ui::Anchor::Fill());
}

void AutoDestructFX::Update(float dt)
{
    (void)dt;
    // A burst that has not begun is not playing either, so m_Played records that it was seen
    // running. Only then does a stopped burst count as finished.
    if (m_Particles->IsPlaying()) {
        m_Played = true;
        return;
    }
    if (!m_Played) {
        return;
    }
    // Cleared so that a widget that was only hidden can play again and be tidied again.
    m_Played = false;
    if (OnlyDeactivate) {
        SetVisible(false);
    } else {
        Destroy();
    }
}

RenderQueueModifier::RenderQueueModifier(ui::Widget* target, RenderType type)
    : ui::Panel("RenderQueueModifier", 0), m_type(type)
{
    if (target != nullptr) {
        m_target = target->Handle();
    }
}

void RenderQueueModifier::Update(float dt)
{
    (void)dt;
    const ui::Widget* target = m_target.Get();
    if (target == nullptr || !target->IsVisibleInTree()) {
        return;
    }
    // For a target on layer 5, FRONT gives q = 7 and depth 6, BACK gives q = 5 and depth 4. The
    // depth is set only when it changes.
    const int q = LayerOf(*target) + (m_type == RenderType::FRONT ? 2 : 0);
    if (q - 1 != m_LastQueue) {
        m_LastQueue = q - 1;
        SetDepth(m_LastQueue);
    }
}

int LayerOf(const ui::Widget& widget)
{
    // The search starts at the widget itself, so a panel reports its own depth.
    for (const ui::Widget* w = &widget; w; w = w->Parent()) {
        if (const auto* panel = dynamic_cast<const ui::Panel*>(w)) {
            return panel->Depth();
        }
    }
    return 0;
}
