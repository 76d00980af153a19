/*
 * Runs a burst entirely from one list: Play fills m_Particles, Update moves and ages them and
 * drops the expired, and Draw reads what is left. An empty list means idle, so Update and Draw
 * then return at once. Speed, lifetime and spin are fixed per particle by Play, while gravity,
 * sizes and colours are read from m_Settings as the burst runs.
 */
#include "ui/toolkit/ParticleBurst.h"

#include "ui/toolkit/Resources.h"

#include <cmath>

namespace ui {

ParticleBurst::ParticleBurst(std::string name) : ParticleBurst(std::move(name), Settings{}) {}

ParticleBurst::ParticleBurst(std::string name, Settings settings)
    : Widget(std::move(name)), m_Settings(std::move(settings))
{
    SetSize({0, 0});
}

void ParticleBurst::Play()
{
    // A burst still running is dropped here without emitting m_OnFinished.
    m_Particles.clear();
    auto uniform = [this](float low, float high) {
        // The distribution needs low <= high, so a reversed range collapses to its low end: (5, 3)
        // yields 5.
        return std::uniform_real_distribution<float>(low, high > low ? high : low)(m_Random);
    };
    const Vec2 centre{ActualSize().x / 2, ActualSize().y / 2};
    for (int i = 0; i < m_Settings.count; ++i) {
        const float angle =
            uniform(m_Settings.minAngle, m_Settings.maxAngle) * 3.14159265358979f / 180.0f;
        const float speed = uniform(m_Settings.minSpeed, m_Settings.maxSpeed);
        Particle p;
        p.position = centre;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps the lifetime above zero, because Draw divides by it.
        p.lifetime = std::max(0.01f, uniform(m_Settings.minLifetime, m_Settings.maxLifetime));
        p.angle = uniform(0, 360);
        p.spin = uniform(-m_Settings.spin, m_Settings.spin);
        m_Particles.push_back(p);
    }
}

void ParticleBurst::Update(float dt)
{
    if (m_Particles.empty()) {
        return;
    }
    // A burst is nothing but motion: with still pictures it is over before it is seen.
    if (ReducesMotion()) {
        // Cleared before the signal, so a handler already sees IsPlaying() as false and may call
        // Play.
        m_Particles.clear();
        m_OnFinished.Emit();
        return;
    }
    for (auto& p : m_Particles) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        p.velocity.y += m_Settings.gravity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (m_Particles.empty()) {
        m_OnFinished.Emit();
    }
}

void ParticleBurst::Draw(DrawContext& ctx)
{
    if (m_Particles.empty() || ReducesMotion()) {
        return;
    }
    SDL_Texture* texture = nullptr;
    std::optional<SDL_Rect> source;
    if (ctx.renderer && ctx.resources) {
        const int px = static_cast<int>(std::ceil(m_Settings.startSize * ctx.pixelScale));
        if (m_Settings.sprite.empty()) {
            texture = ctx.resources->sprites.White(ctx.renderer);
        } else {
            const auto image = ctx.resources->sprites.Get(ctx.renderer, m_Settings.sprite, px, px);
            texture = image.texture;
            source = image.source;
        }
    }
    const Color tint = GetColor();
    for (const auto& p : m_Particles) {
        // Update has erased particles with age >= lifetime, so t stays below 1. With the default
        // sizes, age 0.3 of lifetime 0.6 gives t = 0.5 and size 16.
        const float t = p.age / p.lifetime;
        const float size = Lerp(m_Settings.startSize, m_Settings.endSize, t);
        DrawContext one = ctx;
        one.toPixels = ctx.toPixels * Transform::Translate(p.position) * Transform::Rotate(p.angle);
        // The square is centred on the origin, so it turns about its own middle.
        one.Image(texture, {-size / 2, -size / 2, size, size},
                  Lerp(m_Settings.startColor, m_Settings.endColor, t) * tint, source);
    }
}

} // namespace ui
