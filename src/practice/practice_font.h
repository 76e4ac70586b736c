#pragma once

#include <QLatin1StringView>

// The face the practice text is set in wherever it goes: the practice view, the HTML export of
// the view and the worksheet. The chrome's captions choose their own faces.
namespace PracticeFont {

inline constexpr QLatin1StringView family{"Courier New"};

} // namespace PracticeFont
