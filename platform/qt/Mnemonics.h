#pragma once
// The Alt letters of buttons: the letter marked by '&' in a caption.
class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace zeko {

// The button inside `container` whose Alt letter the key is, among those shown and
// enabled; null when there is none.
QAbstractButton* ButtonOfMnemonic(const QWidget& container, const QKeyEvent& key);

} // namespace zeko
