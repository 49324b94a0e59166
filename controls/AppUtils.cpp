/*
 * Provides the program's settings helpers: where settings live (an INI file named after the
 * executable, or a registry key), read, write and erase calls over a variant that holds either
 * store, a component's default section name, and saving and restoring a window's placement.
 * WriteFormPlacement stores flags, show command, pixel density and two position texts. Each
 * position text goes under a key with the screen size appended and under the plain key.
 * ReadFormPlacement reads them back through ReadPosition, which applies the geometry, and then
 * ReadState, which applies the window state. The main form is held in a QPointer, so it reads as
 * null once that widget is deleted.
 */
#include "controls/AppUtils.h"

#include "controls/StrUtils.h"
#include "platform/StringRestrictWarning.h"
#include "platform/qt/WindowPlacement.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <cstdio>
#include <cstdlib>

namespace zeko {

// When set, this replaces the executable-derived name in GetDefaultIniName.
std::function<std::string()> IniNameOverride;
// A non-empty company adds one key level in GetDefaultIniRegKey.
std::string RegistryCompany;
bool RegistryUseTitle = false;

namespace {

QPointer<QWidget>& MainFormPointer() {
    static QPointer<QWidget> form;
    return form;
}

// The executable's name without its last suffix, e.g. a path ending in zeko.exe gives zeko.
std::string ProgramBaseName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

bool QuotedBy(const std::string& s, char quote) { return s.size() >= 2 && s.front() == quote && s.back() == quote; }

const TCharSet PosDelimiters{' ', ','};

// Word n (1-based) of a position text as an integer, or the fallback.
int PosWord(const std::string& text, int n, int fallback) { return WordAsInteger(n, text, PosDelimiters, fallback); }

// Four integers joined by commas with no blanks; 64 bytes hold even four extreme ints of 11
// characters each plus three commas.
std::string PosText(int a, int b, int c, int d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", a, b, c, d);
    return buf;
}

// A form counts as an MDI frame when any descendant is a QMdiArea, and as an MDI child when its
// direct parent is a QMdiSubWindow; equal minimum and maximum sizes mean the form cannot be
// resized.
bool IsMdiFrame(const QWidget* form) { return form->findChild<QMdiArea*>() != nullptr; }
bool IsMdiChild(const QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()) != nullptr; }
bool IsSizeable(const QWidget* form) { return form->minimumSize() != form->maximumSize(); }
// Also true before any main form is registered, so every form then counts as the main one.
bool IsMainFormOrNone(const QWidget* form) { return ApplicationMainForm() == nullptr || ApplicationMainForm() == form; }

// "ShowCmd" as a window state; other values keep the default.
Qt::WindowState StateOfShowCmd(long long showCmd, Qt::WindowState fallback) {
    // Three groups of stored values map to normal, minimized and maximized; anything else,
    // including the 0 that ReadState gets for a missing key, gives the fallback.
    switch (showCmd) {
    case 1: case 5: case 9: return Qt::WindowNoState;
    case 2: case 6: case 7: return Qt::WindowMinimized;
    case 3: return Qt::WindowMaximized;
    default: return fallback;
    }
}

} // namespace

// Drops any namespace, e.g. zeko::TZaznamyServisForm gives TZaznamyServisForm.
std::string ComponentClassName(const QObject* component) {
    std::string name = component->metaObject()->className();
    if (const size_t colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}

// qobject_cast of null yields null, so a null component is no form; GetDefaultSection relies on
// this for an object without a parent.
bool IsForm(const QObject* component) {
    const auto* widget = qobject_cast<const QWidget*>(component);
    return widget != nullptr && widget->isWindow();
}

// A form gives its class name; a widget inside a window gives that window's class name followed
// directly by its object name, e.g. TZaznamyServisFormOtevri; a non-widget owned by a form gives
// class, dot and name, e.g. TZaznamyServisForm.Timer1; any other object gives just its name.
std::string GetDefaultSection(const QObject* component) {
    if (component == nullptr)
        return "";
    const std::string name = component->objectName().toStdString();
    if (IsForm(component))
        return ComponentClassName(component);
    if (const auto* control = qobject_cast<const QWidget*>(component)) {
        if (const QWidget* form = control->parentWidget() ? control->window() : nullptr)
            return ComponentClassName(form) + name;
        return (control->parent() ? control->parent()->objectName().toStdString() : "") + name;
    }
    if (IsForm(component->parent()))
        return ComponentClassName(component->parent()) + "." + name;
    return name;
}

std::string GetDefaultIniName() {
    if (IniNameOverride)
        return IniNameOverride();
    return ProgramBaseName() + ".INI";
}

// With company X and program zeko the result is Software\X\zeko; the display name replaces zeko
// only when RegistryUseTitle is set and that name is non-empty.
std::string GetDefaultIniRegKey() {
    std::string key = ProgramBaseName();
    const std::string title = QGuiApplication::applicationDisplayName().toStdString();
    if (RegistryUseTitle && !title.empty())
        key = title;
    if (!RegistryCompany.empty())
        key = RegistryCompany + "\\" + key;
    return "Software\\" + key;
}

// Each Ini* helper dispatches on the pointer the variant holds: any other alternative reads back
// the fallback and writes nothing, and the held pointer is dereferenced unchecked.
std::string IniReadString(const TIniObject& ini, const std::string& section, const std::string& key,
                          const std::string& fallback) {
    if (auto* reg = std::get_if<TRegIniFile*>(&ini))
        return (*reg)->ReadString(section, key, fallback);
    if (auto* file = std::get_if<TIniFile*>(&ini))
        return (*file)->ReadString(section, key, fallback);
    return fallback;
}

// Only the file store wraps a value already enclosed in matching double or single quotes in one
// more pair of double quotes, e.g. 'a' is written as "'a'"; the registry gets the value unchanged.
void IniWriteString(const TIniObject& ini, const std::string& section, const std::string& key,
                    const std::string& value) {
    if (auto* reg = std::get_if<TRegIniFile*>(&ini))
        (*reg)->WriteString(section, key, value);
    else if (auto* file = std::get_if<TIniFile*>(&ini))
        (*file)->WriteString(section, key, QuotedBy(value, '"') || QuotedBy(value, '\'') ? "\"" + value + "\"" : value);
}

long long IniReadInteger(const TIniObject& ini, const std::string& section, const std::string& key,
                         long long fallback) {
    if (auto* reg = std::get_if<TRegIniFile*>(&ini))
        return (*reg)->ReadInteger(section, key, fallback);
    if (auto* file = std::get_if<TIniFile*>(&ini))
        return (*file)->ReadInteger(section, key, fallback);
    return fallback;
}

void IniWriteInteger(const TIniObject& ini, const std::string& section, const std::string& key, long long value) {
    if (auto* reg = std::get_if<TRegIniFile*>(&ini))
        (*reg)->WriteInteger(section, key, value);
    else if (auto* file = std::get_if<TIniFile*>(&ini))
        (*file)->WriteInteger(section, key, value);
}

void IniEraseSection(const TIniObject& ini, const std::string& section) {
    if (auto* reg = std::get_if<TRegIniFile*>(&ini))
        (*reg)->EraseSection(section);
    else if (auto* file = std::get_if<TIniFile*>(&ini))
        (*file)->EraseSection(section);
}

ZEKO_STRING_RESTRICT_WARNING_OFF
std::string ScreenSizeSuffix() {
    const TScreenInfo screen = ScreenInfo();
    return "(" + std::to_string(screen.Width) + "x" + std::to_string(screen.Height) + ")";
}
ZEKO_STRING_RESTRICT_WARNING_ON

std::string ReadPosStr(const TIniObject& ini, const std::string& section, const std::string& key) {
    const std::string sized = IniReadString(ini, section, key + ScreenSizeSuffix(), "");
    return sized.empty() ? IniReadString(ini, section, key, "") : sized;
}

void WritePosStr(const TIniObject& ini, const std::string& section, const std::string& key, const std::string& text) {
    IniWriteString(ini, section, key + ScreenSizeSuffix(), text);
    IniWriteString(ini, section, key, text);
}

QWidget* ApplicationMainForm() { return MainFormPointer(); }
void SetApplicationMainForm(QWidget* form) { MainFormPointer() = form; }

// Writes exactly the keys that ReadPosition and ReadState read: MinMaxPos as minX,minY,maxX,maxY
// and NormPos as left,top,right,bottom.
void WriteFormPlacement(QWidget* form, const TIniObject& ini, const std::string& section) {
    const TWindowPlacement p = GetWindowPlacement(form);
    int flags = p.Flags;
    if (IsMdiChild(form) && form->isMinimized())
        flags |= WPF_SETMINPOSITION;
    IniWriteInteger(ini, section, "Flags", flags);
    IniWriteInteger(ini, section, "ShowCmd", p.ShowCmd);
    IniWriteInteger(ini, section, "PixelsPerInch", ScreenInfo().PixelsPerInch);
    WritePosStr(ini, section, "MinMaxPos", PosText(p.MinPosition.X, p.MinPosition.Y, p.MaxPosition.X, p.MaxPosition.Y));
    const TRect& n = p.NormalPosition;
    WritePosStr(ini, section, "NormPos", PosText(n.Left, n.Top, n.Right, n.Bottom));
}

namespace {

// Starts from the current placement, so each missing key leaves that part unchanged.
void ReadPosition(QWidget* form, const TIniObject& ini, const std::string& section, TWindowPlacement& p) {
    p.Flags = static_cast<int>(IniReadInteger(ini, section, "Flags", p.Flags));
    bool found = false;
    if (const std::string text = ReadPosStr(ini, section, "MinMaxPos"); !text.empty()) {
        found = true;
        // Missing words read as 0 here, but as the current edges in NormPos: NormPos 10,20 on a
        // 300x200 window at (50,60) gives 10,20,350,260.
        p.MinPosition = {PosWord(text, 1, 0), PosWord(text, 2, 0)};
        p.MaxPosition = {PosWord(text, 3, 0), PosWord(text, 4, 0)};
    }
    const QRect g = form->geometry();
    if (const std::string text = ReadPosStr(ini, section, "NormPos"); !text.empty()) {
        found = true;
        p.NormalPosition = {PosWord(text, 1, g.left()), PosWord(text, 2, g.top()),
                            PosWord(text, 3, g.left() + g.width()), PosWord(text, 4, g.top() + g.height())};
    }
    // Sizes stored at another pixel density would not fit this one.
    if (IniReadInteger(ini, section, "PixelsPerInch", ScreenInfo().PixelsPerInch) != ScreenInfo().PixelsPerInch)
        found = false;
    // A missing PixelsPerInch key reads as the current density and keeps the positions; when
    // nothing is found the form is left untouched.
    if (!found)
        return;
    TRect& r = p.NormalPosition;
    // A fixed-size form keeps its stored top-left corner but its current size.
    if (!IsSizeable(form))
        r = {r.Left, r.Top, r.Left + g.width(), r.Top + g.height()};
    // A stored rectangle with zero or negative width is not applied.
    if (r.Right > r.Left)
        SetWindowPlacement(form, p);
}

void ReadState(QWidget* form, const TIniObject& ini, const std::string& section) {
    const bool mainForm = IsMainFormOrNone(form);
    // With no stored ShowCmd, a main or not yet registered MDI frame opens maximized and every
    // other form in the normal state.
    const Qt::WindowState fallback = mainForm && IsMdiFrame(form) ? Qt::WindowMaximized : Qt::WindowNoState;
    const Qt::WindowState state = StateOfShowCmd(IniReadInteger(ini, section, "ShowCmd", 0), fallback);
    if (state == Qt::WindowMinimized && mainForm) {
        // The main window minimizes the whole program once the request arrives.
        form->setWindowState(Qt::WindowNoState);
        // The queued call runs from the event loop after this returns; other forms are minimized
        // directly below.
        QMetaObject::invokeMethod(form, &QWidget::showMinimized, Qt::QueuedConnection);
        return;
    }
    form->setWindowState(state);
}

} // namespace

void ReadFormPlacement(QWidget* form, const TIniObject& ini, const std::string& section, bool loadPosition,
                       bool loadState) {
    // When both flags are off, nothing is read and the form is not repainted.
    if (!loadPosition && !loadState)
        return;
    TWindowPlacement p = GetWindowPlacement(form);
    // ReadPosition never loads ShowCmd, so the placement it applies keeps SW_HIDE for a hidden
    // form.
    if (form->isHidden())
        p.ShowCmd = SW_HIDE;
    if (loadPosition)
        ReadPosition(form, ini, section, p);
    if (loadState)
        ReadState(form, ini, section);
    form->update();
}

} // namespace zeko
