/*
 * Narrows an SVG by editing only the text of its root tag; the drawing inside is copied as it is.
 * The three root attributes are found by text search, read as plain numbers and checked, and then
 * rewritten in place. A check that fails ends in nullopt, so the caller gets either a complete
 * document or none.
 */
#include "ui/toolkit/SvgCrop.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace ui {
namespace {

// The value of ` name="..."` in `tag`: where it starts, and the text.
std::optional<std::pair<std::size_t, std::string_view>> Attribute(std::string_view tag,
                                                                  std::string_view name)
{
    // The leading space keeps "width" from matching inside "stroke-width". Only double-quoted
    // values with no spaces around the equals sign are found.
    const std::string key = fmt::format(" {}=\"", name);
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t from = at + key.size();
    const std::size_t to = tag.find('"', from);
    if (to == std::string_view::npos) {
        return std::nullopt;
    }
    // The position counts from the start of the tag, which is what the replacements in CropSvg
    // need.
    return std::make_pair(from, tag.substr(from, to - from));
}

// Plain numbers ("800", "12.5", "800px") separated by spaces or commas, exactly N of them.
template <std::size_t N> std::optional<std::array<float, N>> Numbers(std::string_view text)
{
    std::array<float, N> out{};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (float& value : out) {
        while (p < end && (*p == ' ' || *p == ',')) {
            ++p;
        }
        // from_chars ignores the locale, so the point is the decimal sign everywhere, but it does
        // not skip leading spaces; the loop above does that.
        const auto [next, ec] = std::from_chars(p, end, value);
        if (ec != std::errc() || !std::isfinite(value)) {
            return std::nullopt;
        }
        p = next;
        if (end - p >= 2 && std::string_view(p, 2) == "px") {
            p += 2;
        }
    }
    while (p < end && *p == ' ') {
        ++p;
    }
    // Leftover text refuses the whole value, so "100%" or a fifth number in a view box gives
    // nothing.
    if (p != end) {
        return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<std::string> CropSvg(std::string_view document, const Rect& part)
{
    constexpr float kSlack = 1e-4f;
    // Written as a negated "all is well" so that a NaN in the part, which fails every comparison,
    // is refused too. The slack lets through fractions that rounding pushed just past 0 or 1.
    if (!(part.w > 0 && part.h > 0 && part.x >= -kSlack && part.y >= -kSlack &&
          part.Right() <= 1 + kSlack && part.Bottom() <= 1 + kSlack)) {
        return std::nullopt;
    }
    const std::size_t begin = document.find("<svg");
    const std::size_t close = document.find('>', begin);
    if (begin == std::string_view::npos || close == std::string_view::npos) {
        return std::nullopt;
    }
    // The tag stops short of its '>', which comes back with the rest of the document at the end.
    const std::string_view tag = document.substr(begin, close - begin);
    const auto width = Attribute(tag, "width");
    const auto height = Attribute(tag, "height");
    const auto box = Attribute(tag, "viewBox");
    if (!width || !height || !box) {
        return std::nullopt;
    }
    const auto w = Numbers<1>(width->second);
    const auto h = Numbers<1>(height->second);
    const auto view = Numbers<4>(box->second);
    // Sizes must be above zero before they are used as divisors below.
    if (!w || !h || !view || (*w)[0] <= 0 || (*h)[0] <= 0 || (*view)[2] <= 0 || (*view)[3] <= 0) {
        return std::nullopt;
    }
    // A view box of other proportions is centred in the picture, which a narrowed one is not.
    const float sx = (*w)[0] / (*view)[2];
    const float sy = (*h)[0] / (*view)[3];
    // The tolerance is relative to the scale. 800 x 600 over a box of 400 x 300 gives 2 and 2 and
    // passes; over 400 x 400 it gives 2 and 1.5 and is refused.
    if (std::fabs(sx - sy) > 1e-5f * sx) {
        return std::nullopt;
    }
    // Size and view box shrink by the same fractions, so the scale is kept. For 800 x 600 over "0
    // 0 400 300", the part x 0.25, y 0, w 0.5, h 1 gives 400 x 600 over "100 0 200 300", still 2
    // pixels per unit.
    const auto& [vx, vy, vw, vh] = *view;
    std::string out(document.substr(0, begin));
    std::string root(tag);
    // Replaced from the last attribute in the tag to the first, so positions stay valid.
    std::array<std::pair<std::size_t, std::pair<std::size_t, std::string>>, 3> edits{{
        {width->first, {width->second.size(), fmt::format("{:.6f}", (*w)[0] * part.w)}},
        {height->first, {height->second.size(), fmt::format("{:.6f}", (*h)[0] * part.h)}},
        {box->first,
         {box->second.size(), fmt::format("{:.6f} {:.6f} {:.6f} {:.6f}", vx + part.x * vw,
                                          vy + part.y * vh, part.w * vw, part.h * vh)}},
    }};
    std::sort(edits.begin(), edits.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [at, edit] : edits) {
        root.replace(at, edit.first, edit.second);
    }
    out += root;
    out.append(document.substr(close));
    return out;
}

} // namespace ui
