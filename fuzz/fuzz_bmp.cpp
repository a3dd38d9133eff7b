// Fuzz target: the bitmap reader on arbitrary bytes.
#include "content/bmp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBmpImage image;
    const bool ok = BmpDecode(data, size, image);
    // A picture is either whole, within the size limits, or empty.
    if (ok) {
        if (image.Width <= 0 || image.Height <= 0) std::abort();
        if (image.Width > BmpMaxSide || image.Height > BmpMaxSide) std::abort();
        if (int64_t(image.Width) * image.Height > BmpMaxPixels) std::abort();
        if (image.Pixels.size() != size_t(image.Width) * size_t(image.Height)) std::abort();
        for (uint32_t c : image.Pixels)
            if (c > 0xFFFFFF) std::abort();
    } else if (image.Width != 0 || image.Height != 0 || !image.Pixels.empty()) {
        std::abort();
    }
    return 0;
}
