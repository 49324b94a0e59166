#pragma once
// A face, character height and weight that a window draws text in, and its
// font.
#include "platform/Graphics.h"

namespace zeko::test {

struct TShownFont {
  const char *Face;
  int Height; // in pixels
  bool Bold;
};

inline TFont FontOf(const TShownFont &shown) {
  TFont font;
  font.SetName(shown.Face);
  font.SetHeight(-shown.Height);
  if (shown.Bold)
    font.SetStyle(TFontStyles{fsBold});
  return font;
}

} // namespace zeko::test
