#pragma once
// A bar filled from the left to its value (0..1) over a background.
#include "ui/toolkit/Sprite.h"

namespace ui {

class ProgressBar : public Widget {
public:
    explicit ProgressBar(std::string name = {}, std::string backgroundSprite = {},
                         std::string fillSprite = {});

    void SetValue(float value);
    float Value() const { return m_Value; }
    Sprite& Background() { return *m_Background; }
    Sprite& FillSprite() { return *m_Fill; }

    void LayoutChildren() override;

private:
    float m_Value = 0.0f;
    Sprite* m_Background;
    Sprite* m_Fill;
};

} // namespace ui
