/*
 * Matches a key press against the Alt-letter sequence of each shown, enabled button below the
 * container, at any depth; the first match in findChildren order wins.
 */
#include "platform/qt/Mnemonics.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace zeko {

QAbstractButton* ButtonOfMnemonic(const QWidget& container, const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    for (QAbstractButton* button : container.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
            return button;
    return nullptr;
}

} // namespace zeko
