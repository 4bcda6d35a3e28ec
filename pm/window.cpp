// Windows and dialogs behind plain handles, on Qt Widgets: loading a dialog
// from its template, its loop, messages, positions, icon and window list.
#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

#include "pm/internal.h"
#include "res/templates.h"

namespace {

// Every handle's record; one whose widget is gone counts as no window for PmLookup.
std::map<HWND, PmWin> g_windows;
// Icons loaded by WinLoadPointer, by their handle.
std::map<HPOINTER, QIcon> g_pointers;
// Copies of the switch entries, returned as they were added.
std::map<HSWITCH, SWCNTRL> g_switches;
// One counter serves windows, pointers, switch entries and any other caller of PmNewHandle, so no
// two hold the same handle; handles are never reused.
HWND g_nextHandle = 0x100;
// Set by WinInitialize and cleared by WinTerminate; WinLoadDlg and WinCreateMsgQueue refuse
// without it.
bool g_initialised = false;

// Root first, then each child's subtree in handle order; children are found by their parent field,
// and a record that names itself as parent is skipped so it cannot recurse forever.
void collectTree(HWND root, std::vector<HWND> &out) {
  out.push_back(root);
  std::vector<HWND> kids;
  for (auto &[h, w] : g_windows)
    if (w.parent == root && h != root) kids.push_back(h);
  for (HWND k : kids) collectTree(k, out);
}

}  // namespace

std::map<HWND, PmWin> &PmWindows() { return g_windows; }

PmWin *PmLookup(HWND hwnd) {
  auto it = g_windows.find(hwnd);
  // A record whose widget has been deleted is treated as missing.
  return it == g_windows.end() || !it->second.widget ? nullptr : &it->second;
}

QWidget *PmWidgetOf(HWND hwnd) {
  PmWin *w = PmLookup(hwnd);
  return w ? w->widget.data() : nullptr;
}

HWND PmHandleOf(const QWidget *widget) {
  for (auto &[h, w] : g_windows)
    if (w.widget == widget) return h;
  return 0;
}

HWND PmNewHandle() { return g_nextHandle++; }

HAB WinInitialize(ULONG) {
  // A display is opened only when no application exists yet; failing that gives 0.
  if (!qApp && !PmOpenDisplay()) return 0;
  g_initialised = true;
  // The anchor block is always 1.
  return 1;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) { return hab && g_initialised ? 1 : 0; }

// Ending the queue ends its windows: each is told WM_DESTROY, as it would be.
BOOL WinDestroyMsgQueue(HMQ hmq) {
  if (!hmq) return FALSE;
  std::vector<HWND> tops;
  // Top windows are gathered first, because WinDestroyWindow erases records from the map being
  // walked; each takes its children with it.
  for (auto &[h, w] : g_windows)
    if (w.parent == HWND_DESKTOP || w.parent == 0) tops.push_back(h);
  for (HWND h : tops) WinDestroyWindow(h);
  return TRUE;
}

BOOL WinTerminate(HAB hab) {
  if (!hab) return FALSE;
  // 1 stands for the queue that WinCreateMsgQueue hands out.
  WinDestroyMsgQueue(1);
  // Records still left, such as windows under a parent that was never a top window, are dropped
  // without WM_DESTROY.
  g_windows.clear();
  g_switches.clear();
  // Lets the widgets given to deleteLater by the destroys actually go.
  PmProcessEvents();
  g_initialised = false;
  return TRUE;
}

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE, ULONG idDlg,
                void *pCreateParams) {
  if (!g_initialised) return 0;
  // A parent must be the desktop or a live window; anything else fails before a form is built.
  QWidget *parentWidget = hwndParent == HWND_DESKTOP ? nullptr : PmWidgetOf(hwndParent);
  if (hwndParent != HWND_DESKTOP && !parentWidget) return 0;
  auto *form = new QWidget(parentWidget);
  // The form is built from the template numbered idDlg; an unknown template frees it and gives 0.
  if (!QarnBuildDialog(idDlg, form)) {
    delete form;
    return 0;
  }
  // A page keeps its form's size; a window opens with it (or as wide as its
  // form asks to open) and can shrink only as far as its layout lets every
  // control keep its text.
  QSize formSize;
  // pmCx and pmCy are in dialog units and become pixels; both are needed for a size.
  if (QVariant cx = form->property("pmCx"), cy = form->property("pmCy"); cx.isValid() && cy.isValid())
    formSize = QSize(PmDialogUnitsX(form, cx.toInt()), PmDialogUnitsY(form, cy.toInt()));
  // pmOpenCx can only widen the opening size, never narrow it.
  if (QVariant open = form->property("pmOpenCx"); open.isValid())
    formSize.setWidth(std::max(formSize.width(), PmDialogUnitsX(form, open.toInt())));
  if (parentWidget && formSize.isValid()) form->setMinimumSize(formSize);
  // A form with a parent starts hidden.
  if (parentWidget) form->hide();
  PmWatchDialog(form);

  HWND h = PmNewHandle();
  PmWin w;
  w.widget = form;
  w.kind = PmKind::Dialog;
  w.proc = pfnDlgProc;
  w.parent = hwndParent;
  w.owner = hwndOwner;
  w.id = idDlg;
  // The record is stored before its controls are registered and before WM_INITDLG, so the dialog
  // procedure can already find itself and its controls.
  g_windows[h] = w;
  PmRegisterChildren(h, form);
  // The layout is activated first so that adjustSize works from its real size hint.
  if (QLayout *lay = form->layout()) lay->activate();
  form->adjustSize();
  // A top window grows to the form's size but never below what its layout needs.
  if (!parentWidget && formSize.isValid()) form->resize(form->size().expandedTo(formSize));

  WinSendMsg(h, WM_INITDLG, 0, MPFROMP(pCreateParams));
  // The procedure may destroy the dialog while handling WM_INITDLG; then the caller gets 0.
  return PmLookup(h) ? h : 0;
}

ULONG WinProcessDlg(HWND hwndDlg) {
  PmWin *w = PmLookup(hwndDlg);
  if (!w) return DID_ERROR;
  // A dialog dismissed during WM_INITDLG is never shown; its result is returned at once.
  if (!w->dismissed) {
    w->widget->show();
    w->widget->raise();
    w->widget->activateWindow();
    QEventLoop loop;
    w->loop = &loop;
    // A nested loop runs until WinDismissDlg or WinDestroyWindow quits it.
    loop.exec();
    // The record is looked up again, since the map may have changed during the loop; a destroyed
    // dialog answers DID_CANCEL.
    w = PmLookup(hwndDlg);
    if (!w) return DID_CANCEL;
    w->loop = nullptr;
  }
  // The dialog stays in the map after this; only WinDestroyWindow removes it.
  return w->result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  PmWin *w = PmLookup(hwndDlg);
  if (!w) return FALSE;
  PmKeepPlace(w->widget, w->id);
  w->dismissed = true;
  w->result = usResult;
  // Hidden, not deleted, so its controls can still be read after the loop ends.
  w->widget->hide();
  // Only a dialog run by WinProcessDlg has a loop to end.
  if (w->loop) w->loop->quit();
  return TRUE;
}

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) {
  PmWin *w = PmLookup(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_CLOSE:
      WinDismissDlg(hwnd, DID_CANCEL);
      return 0;
    case WM_COMMAND:
      // Only DID_OK and DID_CANCEL end the dialog, with that number as its result; every other
      // command is ignored.
      if (SHORT1FROMMP(mp1) == DID_OK || SHORT1FROMMP(mp1) == DID_CANCEL) WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
      return 0;
    default:
      return 0;
  }
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Help instances are answered before any window lookup.
  if (PmIsHelpInstance(hwnd)) return PmHelpMessage(hwnd, msg, mp1, mp2);
  PmWin *w = PmLookup(hwnd);
  if (!w) return 0;
  // A window procedure gets every message; notebooks and controls are handled here only when there
  // is none.
  if (w->proc) return w->proc(hwnd, msg, mp1, mp2);
  if (w->kind == PmKind::Notebook) return PmNotebookMessage(w->widget, msg, mp1, mp2);
  if (w->kind == PmKind::Control) return PmControlMessage(*w, msg, mp1, mp2);
  return 0;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!qApp || !PmLookup(hwnd)) return FALSE;
  // Sent on a later turn of the event loop; WinSendMsg looks the handle up again then, so a window
  // destroyed meanwhile gets nothing.
  QTimer::singleShot(0, qApp, [hwnd, msg, mp1, mp2] { WinSendMsg(hwnd, msg, mp1, mp2); });
  return TRUE;
}

BOOL WinDestroyWindow(HWND hwnd) {
  PmWin *w = PmLookup(hwnd);
  if (!w) return FALSE;
  std::vector<HWND> tree;
  collectTree(hwnd, tree);
  // Parent first, then its children, each while it still exists.
  for (HWND h : tree)
    if (PmLookup(h)) WinSendMsg(h, WM_DESTROY, 0, 0);
  // The widget and loop are taken before the erase, which leaves w pointing at nothing.
  QPointer<QWidget> widget = PmWidgetOf(hwnd);
  QEventLoop *loop = w->loop;
  for (HWND h : tree) g_windows.erase(h);
  // A dialog still in WinProcessDlg leaves its loop, and there the second lookup gives DID_CANCEL.
  if (loop) loop->quit();
  if (widget) {
    widget->hide();
    // deleteLater leaves the widget alive until the event loop runs, so code still inside one of
    // its events keeps a valid object.
    widget->deleteLater();
  }
  return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd) { return PmLookup(hwnd) ? TRUE : FALSE; }

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  for (auto &[h, w] : g_windows)
    if (w.parent == hwndParent && w.id == id && w.widget) return h;
  return 0;
}

ULONG WinQueryWindowUShortId(HWND hwnd) {
  PmWin *w = PmLookup(hwnd);
  return w ? w->id : 0;
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return FALSE;
  w->setEnabled(enable != 0);
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  return w && w->isEnabled() ? TRUE : FALSE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  return w && w->isVisible() ? TRUE : FALSE;
}

// An unknown id gives handle 0, and so FALSE.
BOOL WinEnableControl(HWND hwndDlg, ULONG id, BOOL enable) {
  return WinEnableWindow(WinWindowFromID(hwndDlg, id), enable);
}

namespace {
// The controls that show host names; looked up on every text set and keystroke.
PmSideTable<bool> g_hostText;
}  // namespace

bool PmIsHostText(const QObject *w) { return w && g_hostText.Find(w); }

BOOL WinSetWindowText(HWND hwnd, std::string_view text) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return FALSE;
  // Host-name controls read the bytes in the host's encoding, all others in the code page.
  QString shown = PmIsHostText(w) ? PmDecodeHost(text) : PmDecode(text);
  // What the program says is translated; what a field holds is not.
  PmSetLabelText(w, qobject_cast<QLineEdit *>(w) ? shown : PmTranslate(shown));
  return TRUE;
}

BOOL PmSetHostText(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return FALSE;
  // The mark stays for the widget's life; nothing here removes it.
  g_hostText[w] = true;
  return TRUE;
}

namespace {
// A control's text as the program reads it: bytes in the code page, or in
// the host's encoding for a host name.
std::string bytesOf(QWidget *w) {
  // The reverse of WinSetWindowText's decoding, so a host name comes back as the host's bytes.
  return PmIsHostText(w) ? PmEncodeHost(PmLabelText(w)) : PmEncode(PmLabelText(w));
}
}  // namespace

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, char *pchBuffer) {
  if (cchBufferMax <= 0 || !pchBuffer) return 0;
  // The buffer is emptied first, so an unknown window leaves an empty string.
  pchBuffer[0] = '\0';
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return 0;
  std::string t = bytesOf(w);
  // At most cchBufferMax - 1 bytes: a buffer of 5 takes 4 and the NUL; the count returned leaves
  // out the NUL.
  std::size_t n = std::min<std::size_t>(t.size(), static_cast<std::size_t>(cchBufferMax) - 1);
  std::memcpy(pchBuffer, t.data(), n);
  pchBuffer[n] = '\0';
  return static_cast<LONG>(n);
}

LONG WinQueryWindowTextLength(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  // The length is in bytes of the encoded text, not in characters.
  return w ? static_cast<LONG>(bytesOf(w).size()) : 0;
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, std::string_view text) {
  return WinSetWindowText(WinWindowFromID(hwndDlg, idItem), text);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, char *pchBuffer) {
  return static_cast<ULONG>(WinQueryWindowText(WinWindowFromID(hwndDlg, idItem), cchBufferMax, pchBuffer));
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinSendMsg(WinWindowFromID(hwndDlg, idItem), msg, mp1, mp2);
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  PmWin *w = PmLookup(hwnd);
  // Four slots at byte offsets 0, 4, 8 and 12: offset 8 is slot 2; any other offset fails.
  if (!w || index < 0 || index % 4 || index / 4 >= 4) return FALSE;
  w->words[index / 4] = ul;
  return TRUE;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
  PmWin *w = PmLookup(hwnd);
  if (!w || index < 0 || index % 4 || index / 4 >= 4) return 0;
  return w->words[index / 4];
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL *prcl) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w || !prcl) return FALSE;
  // A top window reports its size with the frame.
  QSize s = w->isWindow() ? w->frameGeometry().size() : w->size();
  *prcl = {0, 0, s.width(), s.height()};
  return TRUE;
}

LONG WinQuerySysValue(HWND, LONG iSysValue) {
  QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  if (iSysValue == SV_CXSCREEN) return screen->geometry().width();
  if (iSysValue == SV_CYSCREEN) return screen->geometry().height();
  return 0;
}

BOOL WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return FALSE;
  // Resizing first lets the move below use the new height.
  if (fl & SWP_SIZE) w->resize(cx, cy);
  if (fl & SWP_MOVE) {
    // Our positions count upward from the bottom; Qt's downward from the top.
    int height = w->isWindow() ? w->frameGeometry().height() : w->height();
    int top = w->isWindow() ? WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) : (w->parentWidget() ? w->parentWidget()->height() : 0);
    // With a 1080-pixel screen, a 200-pixel window and y = 100, the top edge lands at 1080 - 100 -
    // 200 = 780.
    w->move(x, top - y - height);
  }
  if (fl & SWP_ZORDER) w->raise();
  if (fl & SWP_SHOW) w->show();
  return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, LONG *x, LONG *y, LONG *cx, LONG *cy) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return FALSE;
  QRect r = w->isWindow() ? w->frameGeometry() : w->geometry();
  int top = w->isWindow() ? WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) : (w->parentWidget() ? w->parentWidget()->height() : 0);
  if (x) *x = r.x();
  // The inverse of WinSetWindowPos: a top edge at 780 on that screen gives y = 100 back.
  if (y) *y = top - r.y() - r.height();
  if (cx) *cx = r.width();
  if (cy) *cy = r.height();
  return TRUE;
}

BOOL WinQueryWindowProcess(HWND hwnd, PID *ppid, TID *ptid) {
  if (!PmLookup(hwnd)) return FALSE;
  if (ppid) *ppid = static_cast<PID>(getpid());
  // The thread id is always 1.
  if (ptid) *ptid = 1;
  return TRUE;
}

HWND WinQueryFocus(HWND) {
  // The focused widget may be part of a control, so parents are tried until one has a handle.
  for (QWidget *f = QApplication::focusWidget(); f; f = f->parentWidget())
    if (HWND h = PmHandleOf(f)) return h;
  return 0;
}

HPOINTER WinLoadPointer(HWND, HMODULE, ULONG idres) {
  const char *path = QarnPointerResource(idres);
  if (!path || !qApp) return 0;
  QIcon icon(path);
  // A path whose icon cannot be loaded gives 0, and no handle is used up.
  if (icon.isNull()) return 0;
  HPOINTER h = PmNewHandle();
  g_pointers[h] = icon;
  return h;
}

HSWITCH WinAddSwitchEntry(const SWCNTRL *pswctl) {
  if (!pswctl) return 0;
  QWidget *w = PmWidgetOf(pswctl->hwnd);
  if (!w) return 0;
  SWCNTRL copy = *pswctl;
  // The copy's title is cut to end inside its array, whatever the caller passed.
  copy.szSwtitle[sizeof copy.szSwtitle - 1] = '\0';
  // The desktop's task bar shows a top window's title and icon.
  PmSetLabelText(w->window(), PmDecode(copy.szSwtitle));
  if (auto it = g_pointers.find(copy.hwndIcon); it != g_pointers.end()) {
    w->window()->setWindowIcon(it->second);
    // The icon becomes the whole application's icon as well as the window's.
    QApplication::setWindowIcon(it->second);
  }
  HSWITCH h = PmNewHandle();
  g_switches[h] = copy;
  return h;
}

BOOL WinQuerySwitchEntry(HSWITCH hswitch, SWCNTRL *pswctl) {
  auto it = g_switches.find(hswitch);
  if (it == g_switches.end() || !pswctl) return FALSE;
  *pswctl = it->second;
  return TRUE;
}

void PmProcessEvents() {
  if (!qApp) return;
  // Widgets given to deleteLater go first; processEvents on its own does not run those deletions
  // here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

QWidget *PmTopWidgetOf(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  return w ? w->window() : nullptr;
}

