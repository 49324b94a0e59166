#pragma once
// The desktop's primary selection (X11): the text selected last anywhere, which a
// middle click pastes. Qt's clipboard keeps it where the platform has one; where
// the platform has none (the offscreen one the tests draw on), the text set here
// stands in for it, so that a middle click there still goes the whole way of one
// on a desktop.
#include <QString>

namespace zeko {

QString PrimarySelectionText();
void SetPrimarySelectionText(const QString& text);

} // namespace zeko
