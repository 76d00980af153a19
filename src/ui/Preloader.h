#pragma once
// Warms the caches before the first screens need them: the loader builds each listed resource
// once out of sight, lets it draw one frame (sprites rasterise, text renders, fonts open) and
// keeps or drops the copy. Small effect helpers tidy particle bursts and drawing order.
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/ParticleBurst.h"

#include <functional>
#include <string>
#include <vector>

class AssetGPULoader : public ui::Widget {
public:
    using ProgressUpdate = std::function<void(float)>;

    AssetGPULoader();

    // One asset per frame instead of all at once.
    bool m_LoadStaggered = false;
    // Resource paths still to load.
    std::vector<std::string> m_PreloadObjects;
    std::vector<ui::WidgetHandle<>> m_InstantiatedObjects;
    bool m_AutoDestruct = false;
    float m_AutoDestructTime = 15.0f;
    int m_TotalCount = 0;
    std::vector<ProgressUpdate> m_ProgressCallbacks;

    void SetProgressCallback(ProgressUpdate callback);
    void ClearInstances();

    void Start() override;
    void Update(float dt) override;

private:
    void LoadAsset(const std::string& path);
};

// Removes (or only hides) a particle burst once it has played out.
class AutoDestructFX : public ui::Widget {
public:
    explicit AutoDestructFX(ui::ParticleBurst::Settings settings = {});

    bool OnlyDeactivate = false;
    ui::ParticleBurst& Particles() { return *m_Particles; }

    void Update(float dt) override;

private:
    ui::ParticleBurst* m_Particles;
    bool m_Played = false;
};

// Keeps an effect's layer just in front of or just behind a widget's layer.
class RenderQueueModifier : public ui::Panel {
public:
    enum class RenderType { FRONT = 0, BACK = 1 };

    RenderQueueModifier(ui::Widget* target, RenderType type);

    ui::WidgetHandle<> m_target;
    RenderType m_type;

    void Update(float dt) override;

private:
    int m_LastQueue = -1;
};

// A fixed drawing layer for an effect.
class SetRenderQueue : public ui::Panel {
public:
    explicit SetRenderQueue(int queue = 3000)
        : ui::Panel("SetRenderQueue", queue), renderQueue(queue)
    {
    }
    int renderQueue;
    void Start() override { SetDepth(renderQueue); }
};

// The layer a widget draws on: its nearest panel's depth, 0 when none.
int LayerOf(const ui::Widget& widget);
