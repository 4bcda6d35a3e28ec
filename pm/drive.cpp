// Driving the program without a person: tests and acceptance runs press,
// type and paste through the same key and mouse events a person makes.
#include <QAction>
#include <QPushButton>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTest>

#include "pm/internal.h"

namespace {

// Null when the control is missing or is not a QLineEdit.
QLineEdit *fieldOf(HWND hwndDlg, ULONG id) { return qobject_cast<QLineEdit *>(PmWidgetOf(WinWindowFromID(hwndDlg, id))); }

// The length is passed, so a view without a terminating NUL converts by its own size.
QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Each character as a key of its own, without a key code, as an input
// method delivers it.
BOOL typeCharacters(QPointer<QWidget> w, const QString &text) {
  // A QChar loop sends a character outside the Basic Multilingual Plane as two surrogate events.
  // The QPointer is checked after each press because a key may close the window and delete the
  // widget; typing then stops with FALSE.
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    if (!w) return FALSE;
    QApplication::sendEvent(w, &release);
  }
  return TRUE;
}

// Keys go to the window a person looks at: shown, and the active one, so
// that shortcuts and mnemonics work as they do on a desktop.
void bringForward(QWidget *w) {
  QWidget *top = w->window();
  if (!top->isVisible()) top->show();
  // The wait lasts at most a second and its result is dropped, so the keys are sent even when the
  // window does not become active.
  if (QApplication::activeWindow() != top) {
    top->activateWindow();
    (void)QTest::qWaitForWindowActive(top, 1000);
  }
}

}  // namespace

// FALSE for a control that is not a button, is disabled, or is a push button with a menu. click()
// emits the button's signals as a mouse click does.
BOOL PmClickControl(HWND hwndDlg, ULONG id) {
  auto *b = qobject_cast<QAbstractButton *>(PmWidgetOf(WinWindowFromID(hwndDlg, id)));
  if (!b || !b->isEnabled()) return FALSE;
  if (auto *push = qobject_cast<QPushButton *>(b); push && push->menu()) return FALSE;  // see PmChooseMenuItem
  b->click();
  return TRUE;
}

// Each action carries its item number as data, and the first enabled action with itemId is
// triggered without the menu being shown. A disabled match is passed over, so a later enabled
// action with the same number can still be chosen.
BOOL PmChooseMenuItem(HWND hwndDlg, ULONG id, ULONG itemId) {
  auto *push = qobject_cast<QPushButton *>(PmWidgetOf(WinWindowFromID(hwndDlg, id)));
  if (!push || !push->isEnabled() || !push->menu()) return FALSE;
  for (QAction *item : push->menu()->actions())
    if (item->data().toUInt() == itemId && item->isEnabled()) {
      item->trigger();
      return TRUE;
    }
  return FALSE;
}

// One line per action, each ending in "\n", with "~" marking mnemonics. A separator gives an empty
// line, and anything but a menu button gives an empty string.
std::string PmMenuItemsText(HWND hwndDlg, ULONG id) {
  auto *push = qobject_cast<QPushButton *>(PmWidgetOf(WinWindowFromID(hwndDlg, id)));
  std::string text;
  if (push && push->menu())
    for (QAction *item : push->menu()->actions()) text += PmMnemonicFromQt(item->text()).toStdString() + "\n";
  return text;
}

// The text goes through the clipboard and a Ctrl+V to the field, so the field treats it as a keyed
// paste. end(false) puts the cursor after the text without a selection, so the paste appends. TRUE
// says only that the keys were sent.
BOOL PmPasteText(HWND hwndDlg, ULONG id, std::string_view utf8) {
  QLineEdit *e = fieldOf(hwndDlg, id);
  if (!e || !QGuiApplication::clipboard()) return FALSE;
  QGuiApplication::clipboard()->setText(fromUtf8(utf8));
  e->end(false);
  QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
  return TRUE;
}

BOOL PmSetClipboardText(std::string_view utf8) {
  if (!QGuiApplication::clipboard()) return FALSE;
  QGuiApplication::clipboard()->setText(fromUtf8(utf8));
  return TRUE;
}

// close() sends a close event the window may refuse; TRUE means only that the handle named a
// widget.
BOOL PmCloseWindow(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return FALSE;
  w->window()->close();
  return TRUE;
}

// Takes UTF-8, while PmTypeText below takes bytes in the files' code page. Both first put a
// field's cursor at its end, so the typing appends.
BOOL PmTypeUnicode(HWND hwndDlg, ULONG id, std::string_view utf8) {
  QPointer<QWidget> w = PmWidgetOf(WinWindowFromID(hwndDlg, id));
  if (!w) return FALSE;
  if (auto *e = qobject_cast<QLineEdit *>(w.data())) e->end(false);
  return typeCharacters(w, fromUtf8(utf8));
}

BOOL PmTypeText(HWND hwndDlg, ULONG id, std::string_view text) {
  QPointer<QWidget> w = PmWidgetOf(WinWindowFromID(hwndDlg, id));
  if (!w) return FALSE;
  if (auto *e = qobject_cast<QLineEdit *>(w.data())) e->end(false);
  return typeCharacters(w, PmDecode(text));
}

// Unlike the two above, QTest::keyClicks sends each character with a key code, so it reaches
// shortcuts and key handlers; the window is made active and the widget focused first. FALSE when
// typing destroyed the widget.
BOOL PmTypeHere(HWND hwnd, std::string_view utf8) {
  QPointer<QWidget> w = PmWidgetOf(hwnd);
  if (!w) return FALSE;
  bringForward(w);
  w->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(w, fromUtf8(utf8));
  return w ? TRUE : FALSE;
}

std::string PmControlTextUnicode(HWND hwndDlg, ULONG id) {
  QWidget *w = PmWidgetOf(WinWindowFromID(hwndDlg, id));
  return w ? PmLabelText(w).toStdString() : std::string();
}

// key is one combination in portable text, such as "Ctrl+S"; a sequence of several or an unknown
// key gives FALSE. A help handle sends the key to its help window.
BOOL PmPressKey(HWND hwnd, std::string_view key) {
  QPointer<QWidget> w = PmIsHelpInstance(hwnd) ? PmHelpWindow(hwnd) : PmWidgetOf(hwnd);
  if (!w) return FALSE;
  QKeySequence sequence = QKeySequence::fromString(fromUtf8(key), QKeySequence::PortableText);
  if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) return FALSE;
  QKeyCombination combination = sequence[0];
  bringForward(w);
  // A control takes the key itself; a window gives it to its focused control.
  PmWin *win = PmIsHelpInstance(hwnd) ? nullptr : PmLookup(hwnd);
  QWidget *target = w;
  // A notebook takes keys on its tab bar, and any other control is given focus. A dialog or a help
  // window passes the key to whichever of its children has focus.
  if (win && win->kind == PmKind::Notebook) target = PmNotebookTabs(w);
  if (win && win->kind != PmKind::Dialog) target->setFocus(Qt::OtherFocusReason);
  else if (QWidget *focus = w->focusWidget()) target = focus;
  QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
  // A button pressed by its key clicks a moment later: wait for it.
  for (int waited = 0; w && waited < 1000; waited += 10) {
    const QList<QAbstractButton *> buttons = w->window()->findChildren<QAbstractButton *>();
    if (std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton *b) { return b->isDown(); })) break;
    QTest::qWait(10);
  }
  return TRUE;
}

BOOL PmContextMenuAction(HWND hwnd, std::string_view action) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return FALSE;
  // The event carries the Mouse reason at the widget's centre. A menu is found only if the handler
  // leaves one open as the active popup when sendEvent returns.
  QContextMenuEvent ev(QContextMenuEvent::Mouse, w->rect().center(), w->mapToGlobal(w->rect().center()));
  QApplication::sendEvent(w, &ev);
  auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
  if (!menu) return FALSE;
  BOOL done = FALSE;
  for (QAction *a : menu->actions()) {
    // The label without its shortcut column or ampersands, so "&Paste\tCtrl+V" matches "Paste".
    // The first match ends the search; a disabled one gives FALSE, and the menu is closed either
    // way.
    QString text = a->text().section('\t', 0, 0).remove('&');
    if (text != fromUtf8(action)) continue;
    if (a->isEnabled()) {
      a->trigger();
      done = TRUE;
    }
    break;
  }
  menu->close();
  return done;
}

std::string PmAccessibleName(HWND hwnd) {
  QWidget *widget = PmWidgetOf(hwnd);
  QAccessibleInterface *a = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  // Empty when the handle has no widget or the widget has no accessible interface.
  return a ? a->text(QAccessible::Name).toStdString() : std::string();
}

// Walks the focus chain from the dialog round to itself. It keeps widgets that take Tab focus,
// have no focus proxy, are enabled, are visible within the dialog and have a handle.
std::vector<HWND> PmTabOrder(HWND hwndDlg) {
  std::vector<HWND> order;
  QWidget *top = PmWidgetOf(hwndDlg);
  if (!top) return order;
  QWidget *x = top;
  do {
    x = x->nextInFocusChain();
    bool stops = (x->focusPolicy() & Qt::TabFocus) && !x->focusProxy() && x->isEnabled() && x->isVisibleTo(top);
    HWND h = PmHandleOf(x);
    if (!h && qobject_cast<QTabBar *>(x)) h = PmHandleOf(x->parentWidget());  // a notebook's tabs
    if (stops && h) order.push_back(h);
  } while (x != top);
  return order;
}

BOOL PmIsTabStop(HWND hwnd) {
  PmWin *w = PmLookup(hwnd);
  if (!w) return FALSE;
  // For a notebook the tab bar's focus policy decides, as in PmTabOrder.
  QWidget *widget = w->kind == PmKind::Notebook ? PmNotebookTabs(w->widget) : w->widget.data();
  return (widget->focusPolicy() & Qt::TabFocus) ? TRUE : FALSE;
}

BOOL PmGrabWindow(HWND hwnd, std::string_view pngPath) {
  QWidget *w = PmIsHelpInstance(hwnd) ? PmHelpWindow(hwnd) : PmWidgetOf(hwnd);
  if (!w) return FALSE;
  // The path is in the files' code page; FALSE when the image cannot be saved there.
  return w->grab().save(PmDecode(pngPath), "PNG") ? TRUE : FALSE;
}

// Read from the QWindow rather than the widget, so this is the title handed to the window system.
std::string PmWindowTitleShown(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return {};
  w->window()->winId();  // the title bar's text exists once the window does
  return w->window()->windowHandle()->title().toStdString();
}

BOOL PmSetTheme(std::string_view name) {
  if (!qApp) return FALSE;
  // Fusion is installed for either theme before the name is checked, so an unknown name returns
  // FALSE with the style already switched.
  QStyle *fusion = QStyleFactory::create("Fusion");
  if (!fusion) return FALSE;
  QApplication::setStyle(fusion);
  if (name == "light") {
    QApplication::setPalette(fusion->standardPalette());
    return TRUE;
  }
  if (name != "dark") return FALSE;
  // Fusion's dark colours, as desktop themes give them.
  QPalette p;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), grey(127, 127, 127);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Link, QColor(100, 170, 255));
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::Light, QColor(80, 80, 80));
  p.setColor(QPalette::Midlight, QColor(66, 66, 66));
  p.setColor(QPalette::Mid, QColor(40, 40, 40));
  p.setColor(QPalette::Dark, QColor(25, 25, 25));
  p.setColor(QPalette::Shadow, Qt::black);
  // setColor without a group sets every group, so only these three text roles look different when
  // disabled.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, grey);
  QApplication::setPalette(p);
  return TRUE;
}
