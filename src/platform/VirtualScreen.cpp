/*
 * Works out the uniform scale and the centring offsets that fit a virtual screen into a window.
 */
#include "platform/VirtualScreen.h"

#include <algorithm>

namespace platform {

Letterbox ComputeLetterbox(int pixelWidth, int pixelHeight, int virtualWidth, int virtualHeight)
{
    if (pixelWidth <= 0 || pixelHeight <= 0 || virtualWidth <= 0 || virtualHeight <= 0) {
        return {};
    }
    Letterbox box;
    // The smaller ratio lets both dimensions fit. A 1000 x 960 window with the default 540 x 960
    // gives min(1.85, 1) = 1, so offsetX is 230 and offsetY 0.
    box.scale = std::min(static_cast<float>(pixelWidth) / static_cast<float>(virtualWidth),
                         static_cast<float>(pixelHeight) / static_cast<float>(virtualHeight));
    box.offsetX =
        (static_cast<float>(pixelWidth) - static_cast<float>(virtualWidth) * box.scale) / 2;
    box.offsetY =
        (static_cast<float>(pixelHeight) - static_cast<float>(virtualHeight) * box.scale) / 2;
    return box;
}

} // namespace platform
