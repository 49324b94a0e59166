/*
 * Reads and writes the primary selection through Qt's clipboard where it supports one, and
 * otherwise through one text kept here for the program's life.
 */
#include "platform/qt/PrimarySelection.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zeko {
namespace {

QString& StandIn() {
    static QString text;
    return text;
}

QClipboard* SelectionClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Also null when there is no clipboard at all, so callers fall back to the kept text.
    return clipboard && clipboard->supportsSelection() ? clipboard : nullptr;
}

} // namespace

QString PrimarySelectionText() {
    if (QClipboard* clipboard = SelectionClipboard())
        return clipboard->text(QClipboard::Selection);
    return StandIn();
}

void SetPrimarySelectionText(const QString& text) {
    if (QClipboard* clipboard = SelectionClipboard())
        clipboard->setText(text, QClipboard::Selection);
    else
        StandIn() = text;
}

} // namespace zeko
