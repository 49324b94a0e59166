// The main window's commands for the table windows and the record-file viewer, and
// its answer to the archive request; the table requests are answered by
// app/TableWindows.h.
#include "app/hlavni.h"

#include "app/TableWindows.h"
#include "core/ProgramGlobals.h"
#include "core/ZekoMessages.h"
#include "dialogs/zaznamyservis.h"
#include "platform/qt/MdiChild.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zeko {

void THlavniForm::cmDennitabulkaClick() { tables_->OpenDayTable(); }
void THlavniForm::cmMesicniTabulkaClick() { tables_->OpenMonthTable(); }
void THlavniForm::cmRocniTabulkaClick() { tables_->OpenYearTable(); }
void THlavniForm::Btn_DenniTabulkaClick() { tables_->OpenDayTable(); }
void THlavniForm::Btn_MesicniTabulkaClick() { tables_->OpenMonthTable(); }
void THlavniForm::Btn_RocniTabulkaClick() { tables_->OpenYearTable(); }

TZaznamyServisForm* THlavniForm::ServiceViewer() const { return serviceViewer_; }

void THlavniForm::cmNactiZaznamyZeSouboruClick() {
    if (ServiceViewerOpen && serviceViewer_) {
        if (QMdiSubWindow* child = MdiChildOf(serviceViewer_))
            mdiArea_->setActiveSubWindow(child);
        return;
    }
    auto* form = new TZaznamyServisForm;
    serviceViewer_ = form;
    // Restored, it takes the whole area; its controls follow the window's size.
    AddMdiChild(mdiArea_, form, mdiArea_->viewport()->size(), TChildContent::FollowsWindow);
    form->LayOutInWindow();
}

// A key is offered to the window before it is taken as a shortcut: the Alt letters
// of the active table window's buttons are its own, also where a menu has the same
// letter ("&Předchozí" and "&Program"), as a dialog's letters are.
bool THlavniForm::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && isEnabled() && tables_ &&
        tables_->PressActiveTableButton(static_cast<const QKeyEvent&>(*event))) {
        event->accept();
        return true;
    }
    return QMainWindow::event(event);
}

void THlavniForm::OpenArchive(bool Today) { tables_->OpenArchive(Today); }

void THlavniForm::WMShowArchive(const TMessage& message) {
    if (message.LParam / ArchiveMenuItemFactor != 0)
        return;
    OpenArchive(false);
    if (ArchiveOpen)
        PostMessageTo(FindWindowByClass(ArchiveWindowClass), WM_SHOW_ARCHIVE, message.WParam,
                      message.LParam % ArchiveMenuItemFactor);
}

} // namespace zeko
