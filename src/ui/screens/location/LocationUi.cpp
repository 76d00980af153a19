/*
 * Formats floats as player-facing text and passes colour, sound and placeholder requests on to the
 * game's own objects. Both number functions write a dot first and swap in the culture's mark as
 * their last step. Nothing is cached, so a change of culture or of the Gameplay colours shows on
 * the next call.
 */
#include "ui/screens/location/LocationUi.h"

#include "core/Localization.h"
#include "engine/NumberFormat.h"
#include "ui/SoundPlayer.h"

#include <cmath>
#include <fmt/format.h>

namespace location_ui {

namespace {

char DecimalMark()
{
    // "0.5" or "0,5": the culture's mark sits after the leading zero.
    const std::string half = engine::NumberFormat::N1(0.5);
    return half.size() > 1 ? half[1] : '.';
}

std::string WithMark(std::string text)
{
    const char mark = DecimalMark();
    if (mark != '.') {
        for (char& c : text) {
            if (c == '.') {
                c = mark;
            }
        }
    }
    return text;
}

} // namespace

std::string Decimals(float value, int maxDecimals)
{
    // NaN and infinities would print as words, so they count as zero.
    if (!std::isfinite(value)) {
        value = 0.0f;
    }
    // fmt throws on a negative precision, hence the clamp to 0.
    std::string text = fmt::format("{:.{}f}", value, maxDecimals < 0 ? 0 : maxDecimals);
    // Without a dot the zeros are significant: 100 at no decimals must not shrink to "1". With two
    // decimals, 2.50 becomes "2.5" and 3.00 becomes "3".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    // A tiny negative such as -0.001 at two decimals trims from "-0.00" to "-0".
    if (text == "-0") {
        text = "0";
    }
    return WithMark(std::move(text));
}

std::string OneDecimal(float value)
{
    if (!std::isfinite(value)) {
        value = 0.0f;
    }
    return WithMark(fmt::format("{:.1f}", value));
}

ui::Color ToColor(const ::Color& color)
{
    return {color.r, color.g, color.b, color.a};
}

ui::Color RedColor()
{
    if (const Gameplay* game = Gameplay::Instance()) {
        return ToColor(game->m_RedColor);
    }
    return {0.815f, 0.0f, 0.0f, 1.0f};
}

ui::Color DarkTextColor()
{
    if (const Gameplay* game = Gameplay::Instance()) {
        return ToColor(game->m_DarkTextColor);
    }
    return {0.188f, 0.188f, 0.188f, 1.0f};
}

void PlaySound(std::string_view effect, float volume)
{
    if (ui::SoundPlayer* audio = ui::SoundPlayer::Instance()) {
        audio->PlayEffect(effect, volume);
    }
}

std::string Replace(const std::string& text, std::string_view token, std::string_view value)
{
    return Localization::Fill(text, token, value);
}

} // namespace location_ui
