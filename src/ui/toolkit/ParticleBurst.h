#pragma once
// A one-shot spray of small pictures (coins, sparks) from the widget's centre: each flies out
// with a random direction and speed, falls under gravity, turns, shrinks and fades.
#include "ui/toolkit/Widget.h"

#include <random>

namespace ui {

class ParticleBurst : public Widget {
public:
    struct Settings {
        int count = 16;
        std::string sprite; // empty draws squares of the colour
        Color startColor = Color::White();
        Color endColor = Color::White().WithAlpha(0.0f);
        float minSpeed = 120.0f; // virtual units per second
        float maxSpeed = 320.0f;
        float minAngle = 0.0f; // degrees, 0 = right, 90 = down
        float maxAngle = 360.0f;
        float gravity = 600.0f;
        float minLifetime = 0.6f;
        float maxLifetime = 1.1f;
        float startSize = 24.0f;
        float endSize = 8.0f;
        float spin = 360.0f; // most degrees per second either way
    };

    explicit ParticleBurst(std::string name = {});
    ParticleBurst(std::string name, Settings settings);

    Settings& GetSettings() { return m_Settings; }
    void SetSeed(unsigned seed) { m_Random.seed(seed); }
    // Starts a new burst (a running one is replaced).
    void Play();
    bool IsPlaying() const { return !m_Particles.empty(); }
    std::size_t LiveParticles() const { return m_Particles.size(); }
    // Once per burst, when its last particle has gone.
    Signal<>& OnFinished() { return m_OnFinished; }

    void Update(float dt) override;
    void Draw(DrawContext& ctx) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float angle = 0.0f;
        float spin = 0.0f;
    };
    Settings m_Settings;
    std::vector<Particle> m_Particles;
    std::mt19937 m_Random{12345u};
    Signal<> m_OnFinished;
};

} // namespace ui
