#pragma once

#include <QImage>

// The two background pictures of the patterned colour schemes, generated rather than stored:
// each is a 2 x 2 pattern repeated over 100 x 100 pixels.
namespace BackgroundPicture {

inline constexpr int none = -1;
inline constexpr int count = 2;
inline constexpr int size = 100;

// Picture 0: fine dotted slate blue; picture 1: fine ruled white. Any other index gives a null
// image.
QImage make(int index);

} // namespace BackgroundPicture
