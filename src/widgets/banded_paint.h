#pragma once

#include <functional>

class QPainter;
class QRegion;

// Painting in bands of a few dozen rows. Qt's raster engine hands every fill of 96 spans or
// more (a span is one row of a shape, two for an outline) to the application's thread pool
// and waits for it; for the fills of a window's chrome the hand-over costs more than the fill,
// and the pool is also where the practice text is laid out, so a paint could wait behind a
// layout job. Clipped to bands, each fill stays on the painting thread with the same pixels.
namespace BandedPaint {

// Device rows per band: a shape's outline, two spans a row, stays under the engine's threshold.
inline constexpr int deviceRows = 46;

// Calls paint once for each band of the region, the painter's state saved around each call and
// its clip the band. At a fractional pixel ratio a band's edge could fall inside a device row,
// so the region is painted in one call, as without bands.
void paint(QPainter &painter, const QRegion &region, const std::function<void()> &paint);

} // namespace BandedPaint
