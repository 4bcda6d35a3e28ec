// What the layer's own sources share with each other; not for the program,
// which sees only pm/pm.h.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <unordered_map>

#include "pm/pm.h"

class QApplication;
class QEventLoop;
class QLineEdit;

// What the layer keeps beside a Qt object (a field's limit, what a control
// last showed), looked up on every keystroke and text set: a hash table
// rather than Qt's dynamic properties, each entry gone with its object.
template <class T>
class PmSideTable {
 public:
  // Called with an object's entry as it goes.
  explicit PmSideTable(std::function<void(QObject *)> onGone = {}) : onGone_(std::move(onGone)) {}
  // The object's entry, made when it has none.
  T &operator[](QObject *o) {
    auto [it, added] = map_.try_emplace(o);
    if (added)
      QObject::connect(o, &QObject::destroyed, [this](QObject *gone) {
        if (onGone_) onGone_(gone);
        map_.erase(gone);
      });
    return it->second;
  }
  const T *Find(const QObject *o) const {
    auto it = map_.find(o);
    return it == map_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<const QObject *, T> map_;
  std::function<void(QObject *)> onGone_;
};

// Handles come from one counter, whatever kind of window they name.
HWND PmNewHandle();

// ---- The windows behind the handles (window.cpp).
enum class PmKind { Dialog, Control, Notebook };

struct PmWin {
  QPointer<QWidget> widget;
  PmKind kind = PmKind::Control;
  PFNWP proc = nullptr;
  HWND parent = 0;
  HWND owner = 0;
  ULONG id = 0;
  ULONG words[4] = {};
  bool dismissed = false;
  ULONG result = 0;
  QEventLoop *loop = nullptr;
};

std::map<HWND, PmWin> &PmWindows();
PmWin *PmLookup(HWND hwnd);  // null when the handle or its widget is gone
QWidget *PmWidgetOf(HWND hwnd);
HWND PmHandleOf(const QWidget *widget);
QWidget *PmTopWidgetOf(HWND hwnd);

// ---- Texts (controls.cpp).
// Texts cross the layer as bytes in the files' code page; each byte stands
// for one character, so whatever a start-up file holds comes back unchanged.
QString PmDecode(std::string_view bytes);
std::string PmEncode(const QString &text);
// Whether the code page has a byte for this character.
bool PmEncodable(QChar c);
// "~Save" marks the mnemonic as Qt's "&Save" does, and back.
QString PmMnemonicToQt(const QString &s);
QString PmMnemonicFromQt(const QString &s);
// A control's text as the program reads and sets it.
QString PmLabelText(QWidget *w);
void PmSetLabelText(QWidget *w, const QString &text);

// ---- Dialogs built from their templates (controls.cpp).
void PmRegisterChildren(HWND dlg, QWidget *form);
MRESULT PmControlMessage(PmWin &w, ULONG msg, MPARAM mp1, MPARAM mp2);
int PmDialogUnitsX(const QWidget *w, int du);
int PmDialogUnitsY(const QWidget *w, int du);
// Closing a window and the help key reach the window procedure as messages.
void PmWatchDialog(QWidget *form);
// A window's size and place, kept per user between runs.
void PmKeepPlace(QWidget *w, ULONG id);
void PmTakePlace(QWidget *w, ULONG id);

// ---- Entry fields (field.cpp).
void PmWireField(QLineEdit *e);
void PmSetFieldText(QLineEdit *e, const QString &text);
void PmSetFieldLimit(QLineEdit *e, int limit);
int PmFieldLimit(const QLineEdit *e);
// A line break, Ctrl-Z or NUL: never part of a field.
bool PmForbidden(QChar c);

// ---- What the user changed (changes.cpp): each setting control remembers
// what the program last showed in it; a window whose controls differ from
// that is marked modified.
void PmWatchChanges(QWidget *control);
void PmNoteShown(QWidget *control);

// ---- The notebook (notebook.cpp).
QWidget *PmNewNotebook(QWidget *parent);
MRESULT PmNotebookMessage(QWidget *notebook, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget *PmNotebookTabs(QWidget *notebook);

// ---- The display (display.cpp): the application, when a display answers.
QApplication *PmOpenDisplay();

// ---- The help manager answers the messages sent to a help instance.
bool PmIsHelpInstance(HWND hwnd);
MRESULT PmHelpMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget *PmHelpWindow(HWND hwnd);

// Host file names as UTF-8 bytes; a byte that is not part of UTF-8 stands
// as a lone surrogate (U+DC80 plus the byte) and goes back as that byte.
QString PmDecodeHost(std::string_view bytes);
std::string PmEncodeHost(const QString &text);


// The user's language: installs the catalogues once there is an
// application (PmSetLanguage).
void PmLoadLanguage();
// A text the layer shows, in the user's language: looked up with the
// English text as the key, line by line, and texts put together from parts
// through their patterns.
QString PmTranslate(const QString &text);
// Whether a catalogue other than the English keys is in use.
bool PmTranslating();
// Whether a control's text is a host file name (PmSetHostText), kept in
// the host's encoding rather than the files' code page.
bool PmIsHostText(const QObject *w);
