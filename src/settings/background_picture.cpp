/*
 * Fills the picture row by row, choosing each pixel's colour by whether its coordinates are even
 * or odd.
 */
#include "settings/background_picture.h"

namespace BackgroundPicture {

QImage make(int index)
{
    if (index < 0 || index >= count)
        return {};
    QImage picture(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size; ++x) {
            // Lighter where x and y are both even, one pixel in four.
            if (index == 0)
                line[x] = (x % 2 == 0 && y % 2 == 0) ? qRgb(72, 80, 96) : qRgb(61, 69, 87);
            else
                line[x] = (y % 2 == 0) ? qRgb(232, 232, 232) : qRgb(255, 255, 255);
        }
    }
    return picture;
}

} // namespace BackgroundPicture
