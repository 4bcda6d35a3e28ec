// Windows, dialogs, controls and the notebook, on Qt Widgets.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStylePainter>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "pm/internal.h"
#include "res/templates.h"

namespace {

enum class Kind { Dialog, Control, Notebook };

struct Win {
  QPointer<QWidget> widget;
  Kind kind = Kind::Control;
  PFNWP proc = nullptr;
  HWND parent = 0;
  HWND owner = 0;
  ULONG id = 0;
  ULONG words[4] = {};
  bool dismissed = false;
  ULONG result = 0;
  QEventLoop *loop = nullptr;
};

std::map<HWND, Win> g_windows;
std::map<HPOINTER, QIcon> g_pointers;
std::map<HSWITCH, SWCNTRL> g_switches;
HWND g_nextHandle = 0x100;
bool g_initialised = false;

Win *lookup(HWND hwnd) {
  auto it = g_windows.find(hwnd);
  return it == g_windows.end() || !it->second.widget ? nullptr : &it->second;
}

QWidget *widgetOf(HWND hwnd) {
  Win *w = lookup(hwnd);
  return w ? w->widget.data() : nullptr;
}

HWND handleOf(const QWidget *widget) {
  for (auto &[h, w] : g_windows)
    if (w.widget == widget) return h;
  return 0;
}

QString fromPm(std::string_view s) { return PmDecode(s); }

std::string toPm(const QString &s) { return PmEncode(s); }

// A line break, Ctrl-Z or NUL in a field would reach a start-up file as a
// line of its own, or end its text.
bool forbidden(QChar c) { return c == '\r' || c == '\n' || c == QChar(0x1A) || c == QChar(0); }

QString withoutForbidden(QString s) {
  s.removeIf(forbidden);
  return s;
}

// What typing and pasting may put into an entry field: no line breaks,
// and only characters the files' code page can hold.
class FieldValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString &input, int &pos) const override {
    for (qsizetype i = input.size(); i-- > 0;) {
      if (!forbidden(input[i])) continue;
      input.remove(i, 1);
      if (i < pos) --pos;
    }
    for (QChar c : input)
      if (!PmEncodable(c)) return Invalid;
    return Acceptable;
  }
};

// An entry field's limit refuses typing beyond it, but a value that comes
// from a file is shown whole: the field then holds it until the user
// shortens it.
void fitLimit(QLineEdit *e) {
  int limit = e->property("pmLimit").isValid() ? e->property("pmLimit").toInt() : 32767;
  e->setMaxLength(std::max<int>(limit, static_cast<int>(e->text().size())));
}

// "~Save" marks the mnemonic as Qt's "&Save" does.
QString mnemonicToQt(const QString &s) {
  QString out = s;
  out.replace('&', "&&");
  int tilde = static_cast<int>(out.indexOf('~'));
  if (tilde >= 0) out[tilde] = '&';
  return out;
}

QString mnemonicFromQt(const QString &s) {
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != '&') out += '~';
      out += s[i];
    } else {
      out += s[i];
    }
  }
  return out;
}

// A control's text as its form gives it, before any mnemonic is turned into Qt's.
QString rawText(QWidget *w) {
  if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
  if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
  if (auto *g = qobject_cast<QGroupBox *>(w)) return g->title();
  return {};
}

QString labelText(QWidget *w) {
  if (auto *b = qobject_cast<QAbstractButton *>(w)) return mnemonicFromQt(b->text());
  // Only a label that leads to a field has a mnemonic; others show text as it is.
  if (auto *l = qobject_cast<QLabel *>(w)) return l->buddy() ? mnemonicFromQt(l->text()) : l->text();
  if (auto *g = qobject_cast<QGroupBox *>(w)) return mnemonicFromQt(g->title());
  if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text();
  return w->windowTitle();
}

void setLabelText(QWidget *w, const QString &text) {
  if (auto *b = qobject_cast<QAbstractButton *>(w)) b->setText(mnemonicToQt(text));
  else if (auto *l = qobject_cast<QLabel *>(w)) l->setText(l->buddy() ? mnemonicToQt(text) : text);
  else if (auto *g = qobject_cast<QGroupBox *>(w)) g->setTitle(mnemonicToQt(text));
  else if (auto *e = qobject_cast<QLineEdit *>(w)) {
    QString clean = withoutForbidden(text);
    e->setMaxLength(std::max<int>(e->maxLength(), static_cast<int>(clean.size())));
    e->setText(clean);
    fitLimit(e);
    e->setCursorPosition(0);  // show where a long value begins
  }
  else w->setWindowTitle(text);
}

QColor colorOf(LONG index) {
  switch (index) {
    case CLR_BLUE: return QColor(0, 0, 255);
    case CLR_RED: return QColor(255, 0, 0);
    case CLR_BLACK: return QColor(0, 0, 0);
    case CLR_PALEGRAY: return QColor(204, 204, 204);
    default: return QColor(255, 255, 255);
  }
}

// Horizontal labels on tabs that stand on the right, as on a ring binder.
class NotebookTabBar : public QTabBar {
 public:
  QSize minTab{90, 25};

  QSize tabSizeHint(int index) const override {
    QFontMetrics fm(font());
    QString plain = tabText(index);
    plain.remove('&');
    QSize s(fm.horizontalAdvance(plain) + 24, fm.height() + 10);
    return s.expandedTo(minTab);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
      QStyleOptionTab opt;
      initStyleOption(&opt, i);
      painter.drawControl(QStyle::CE_TabBarTabShape, opt);
      painter.drawText(tabRect(i), Qt::AlignCenter | Qt::TextShowMnemonic, tabText(i));
    }
  }
};

struct NotebookPage {
  ULONG id = 0;
  QPointer<QWidget> frame;  // holds the page window; stays when the window goes
  HWND window = 0;
};

class Notebook : public QTabWidget {
 public:
  explicit Notebook(QWidget *parent) : QTabWidget(parent), bar(new NotebookTabBar) {
    setTabBar(bar);
    bar->setFocusPolicy(Qt::StrongFocus);  // the notebook is a tab stop
    setTabPosition(QTabWidget::East);
    bar->setUsesScrollButtons(false);  // every tab in view, as on a ring binder
    setDocumentMode(false);
  }

  int indexOfPage(ULONG id) const {
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (pages[i].id == id) return static_cast<int>(i);
    return -1;
  }

  NotebookPage *page(ULONG id) {
    int i = indexOfPage(id);
    return i < 0 ? nullptr : &pages[static_cast<std::size_t>(i)];
  }

  MRESULT message(ULONG msg, MPARAM mp1, MPARAM mp2);

  // The window grows so that every tab stays in view.
  void growToFit() {
    QWidget *top = window();
    bar->updateGeometry();
    updateGeometry();
    for (QWidget *w = this; w; w = w->parentWidget())
      if (QLayout *lay = w->layout()) lay->invalidate();
    if (QLayout *lay = top->layout()) lay->activate();
    top->resize(top->sizeHint().expandedTo(top->size()));
  }

  NotebookTabBar *bar;
  std::vector<NotebookPage> pages;  // in tab order
  ULONG nextId = 1;
};

MRESULT Notebook::message(ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case BKM_INSERTPAGE: {
      ULONG relative = LONGFROMMP(mp1);
      USHORT order = SHORT2FROMMP(mp2);
      int at;
      if (order == BKA_FIRST) at = 0;
      else if (order == BKA_LAST) at = static_cast<int>(pages.size());
      else {
        int rel = indexOfPage(relative);
        if (rel < 0) return 0;
        at = order == BKA_PREV ? rel : rel + 1;
      }
      NotebookPage p;
      p.id = nextId++;
      p.frame = new QWidget;
      auto *lay = new QVBoxLayout(p.frame);
      lay->setContentsMargins(6, 6, 6, 6);
      pages.insert(pages.begin() + at, p);
      insertTab(at, p.frame, QString());
      return p.id;
    }
    case BKM_QUERYPAGECOUNT:
      return pages.size();
    case BKM_QUERYPAGEID: {
      USHORT order = SHORT1FROMMP(mp2);
      if (pages.empty()) return 0;
      if (order == BKA_TOP) {
        int cur = currentIndex();
        return cur < 0 ? 0 : pages[static_cast<std::size_t>(cur)].id;
      }
      if (order == BKA_FIRST) return pages.front().id;
      if (order == BKA_LAST) return pages.back().id;
      int rel = indexOfPage(LONGFROMMP(mp1));
      if (rel < 0) return 0;
      int want = order == BKA_NEXT ? rel + 1 : rel - 1;
      if (want < 0 || want >= static_cast<int>(pages.size())) return 0;
      return pages[static_cast<std::size_t>(want)].id;
    }
    case BKM_QUERYPAGEWINDOWHWND: {
      NotebookPage *p = page(LONGFROMMP(mp1));
      return p && lookup(p->window) ? p->window : 0;
    }
    case BKM_SETPAGEWINDOWHWND: {
      NotebookPage *p = page(LONGFROMMP(mp1));
      QWidget *w = widgetOf(static_cast<HWND>(mp2));
      if (!p || !w || !p->frame) return FALSE;
      p->window = static_cast<HWND>(mp2);
      w->setParent(p->frame);
      p->frame->layout()->addWidget(w);
      w->show();
      // Tab goes from the tabs into the page, in the page's own order.
      QList<QWidget *> chain{bar};
      for (QWidget *x = w->nextInFocusChain(); x != w && w->isAncestorOf(x); x = x->nextInFocusChain())
        if (x->focusPolicy() & Qt::TabFocus) chain << x;
      for (qsizetype i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
      return TRUE;
    }
    case BKM_SETTABTEXT: {
      int i = indexOfPage(LONGFROMMP(mp1));
      if (i < 0) return FALSE;
      const char *text = PVOIDFROMMP<const char>(mp2);
      setTabText(i, mnemonicToQt(fromPm(text ? text : "")));
      growToFit();
      return TRUE;
    }
    case BKM_QUERYTABTEXT: {
      int i = indexOfPage(LONGFROMMP(mp1));
      auto *bt = PVOIDFROMMP<BOOKTEXT>(mp2);
      if (i < 0 || !bt || !bt->pString || bt->textLen == 0) return 0;
      std::string t = toPm(mnemonicFromQt(tabText(i)));
      std::size_t n = std::min<std::size_t>(t.size(), bt->textLen - 1);
      std::memcpy(bt->pString, t.data(), n);
      bt->pString[n] = '\0';
      return n;
    }
    case BKM_TURNTOPAGE: {
      int i = indexOfPage(LONGFROMMP(mp1));
      if (i < 0) return FALSE;
      setCurrentIndex(i);
      return TRUE;
    }
    case BKM_SETNOTEBOOKCOLORS: {
      QColor c = colorOf(static_cast<LONG>(LONGFROMMP(mp1)));
      if (LONGFROMMP(mp2) == BKA_BACKGROUNDPAGECOLORINDEX) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, c);
        setPalette(pal);
        setAutoFillBackground(true);
      } else if (LONGFROMMP(mp2) == BKA_BACKGROUNDMAJORCOLORINDEX) {
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Window, c);
        bar->setPalette(pal);
        bar->setAutoFillBackground(true);
      }
      return TRUE;
    }
    case BKM_SETDIMENSIONS:
      if (SHORT1FROMMP(mp2) == BKA_MAJORTAB) {
        bar->minTab = QSize(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        bar->updateGeometry();
        updateGeometry();
      }
      return TRUE;
    default:
      return 0;
  }
}

MRESULT controlMessage(Win &w, ULONG msg, MPARAM mp1, MPARAM) {
  QWidget *widget = w.widget;
  if (auto *e = qobject_cast<QLineEdit *>(widget)) {
    if (msg == EM_SETTEXTLIMIT) {
      e->setProperty("pmLimit", static_cast<int>(SHORT1FROMMP(mp1)));
      fitLimit(e);
      return TRUE;
    }
    if (msg == EM_QUERYTEXTLIMIT)
      return static_cast<MRESULT>(e->property("pmLimit").isValid() ? e->property("pmLimit").toInt() : e->maxLength());
  }
  if (auto *b = qobject_cast<QAbstractButton *>(widget)) {
    if (msg == BM_SETCHECK) {
      // Only this button changes: the program sets each one of a radio
      // group itself, and may leave all of them unchecked.
      bool was = b->isChecked();
      b->setChecked(SHORT1FROMMP(mp1) != 0);
      return was ? 1 : 0;
    }
    if (msg == BM_QUERYCHECK) return b->isChecked() ? 1 : 0;
    if (msg == BM_CLICK) {
      b->click();
      return 0;
    }
  }
  return 0;
}

// Tells the dialog what its controls do, as its window procedure expects.
void wireControl(HWND dlg, HWND ctl, QWidget *widget, ULONG id) {
  if (auto *push = qobject_cast<QPushButton *>(widget); push && push->property("pmMenu").isValid()) {
    // A button that offers commands of its own: "989:~File…" a line each;
    // each sends its command as a button with that id would.
    auto *menu = new QMenu(push);
    for (const QString &line : push->property("pmMenu").toString().split('\n', Qt::SkipEmptyParts)) {
      qsizetype colon = line.indexOf(':');
      auto itemId = static_cast<USHORT>(line.left(colon).trimmed().toUInt());
      QAction *item = menu->addAction(mnemonicToQt(line.mid(colon + 1).trimmed()));
      item->setData(itemId);
      QObject::connect(item, &QAction::triggered, [dlg, itemId] {
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(itemId), MPFROM2SHORT(CMDSRC_MENU, FALSE));
      });
    }
    push->setMenu(menu);
  } else if (push) {
    bool help = push->property("pmHelp").toBool();
    QObject::connect(push, &QPushButton::clicked, [dlg, id, help] {
      WinSendMsg(dlg, help ? WM_HELP : WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(id)),
                 MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    });
  } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
    edit->setValidator(new FieldValidator(edit));
    QObject::connect(edit, &QLineEdit::textEdited, [edit] { fitLimit(edit); });
  } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
    // Exclusive only under the user's hand: a click checks this one and
    // unchecks its group (its siblings), as PM's auto radio buttons do.
    radio->setAutoExclusive(false);
    QObject::connect(radio, &QAbstractButton::clicked, [dlg, ctl, id, radio] {
      radio->setChecked(true);
      for (QRadioButton *other : radio->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        if (other != radio) other->setChecked(false);
      WinSendMsg(dlg, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(id), BN_CLICKED), ctl);
    });
  } else if (qobject_cast<QCheckBox *>(widget)) {
    auto *b = qobject_cast<QAbstractButton *>(widget);
    QObject::connect(b, &QAbstractButton::clicked, [dlg, ctl, id] {
      WinSendMsg(dlg, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(id), BN_CLICKED), ctl);
    });
  }
}

int dialogUnitsX(const QWidget *w, int du) {
  QFontMetrics fm(w->font());
  return du * fm.averageCharWidth() / 4;
}

int dialogUnitsY(const QWidget *w, int du) {
  QFontMetrics fm(w->font());
  return du * fm.height() / 8;
}

// Closing the frame, and the help key, reach the window procedure as messages.
class DialogFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject *obj, QEvent *ev) override {
    bool help = ev->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(ev)->key() == Qt::Key_F1;
    if (ev->type() != QEvent::Close && !help) return false;
    HWND h = handleOf(qobject_cast<QWidget *>(obj));
    if (!h) return false;
    if (ev->type() == QEvent::Close) {
      ev->ignore();
      WinSendMsg(h, WM_CLOSE, 0, 0);
      return true;
    }
    if (help) {
      // As the Help button does: the page in view shows its own panel.
      HWND dialog = 0;
      for (QWidget *f = QApplication::focusWidget(); f && !dialog; f = f->parentWidget())
        if (HWND fh = handleOf(f); fh && lookup(fh)->kind == Kind::Dialog) dialog = fh;
      WinSendMsg(dialog ? dialog : h, WM_HELP, 0, MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return true;
    }
    return false;
  }
};

DialogFilter *g_filter = nullptr;

void registerChildren(HWND dlg, QWidget *form) {
  // Templates mark mnemonics with '~'; every label, id or not, shows them as Qt does.
  for (QWidget *child : form->findChildren<QWidget *>())
    if (!child->property("pmIcon").isValid() && (qobject_cast<QAbstractButton *>(child) ||
                                                 qobject_cast<QLabel *>(child) || qobject_cast<QGroupBox *>(child)))
      setLabelText(child, rawText(child));
  for (QWidget *child : form->findChildren<QWidget *>()) {
    QVariant idv = child->property("pmId");
    if (!idv.isValid()) continue;
    ULONG id = idv.toUInt();
    QString kind = child->property("pmClass").toString();
    HWND h = PmNewHandle();
    Win w;
    w.parent = dlg;
    w.owner = dlg;
    w.id = id;
    if (kind == "notebook") {
      // The form holds a placeholder; the notebook takes its place in the layout.
      auto *nb = new Notebook(child->parentWidget());
      nb->setObjectName(child->objectName());
      nb->setSizePolicy(child->sizePolicy());
      if (QLayout *lay = child->parentWidget() ? child->parentWidget()->layout() : nullptr) {
        delete lay->replaceWidget(child, nb, Qt::FindChildrenRecursively);
      }
      child->hide();
      child->deleteLater();
      w.widget = nb;
      w.kind = Kind::Notebook;
    } else {
      w.widget = child;
      w.kind = Kind::Control;
      if (QVariant pointer = child->property("pmIcon"); pointer.isValid()) {
        if (auto *label = qobject_cast<QLabel *>(child)) {
          int side = dialogUnitsX(child, 24);
          label->setPixmap(QIcon(QarnPointerResource(pointer.toUInt())).pixmap(side, side));
        }
      }
      wireControl(dlg, h, child, id);
    }
    g_windows[h] = w;
  }
}

void collectTree(HWND root, std::vector<HWND> &out) {
  out.push_back(root);
  std::vector<HWND> kids;
  for (auto &[h, w] : g_windows)
    if (w.parent == root && h != root) kids.push_back(h);
  for (HWND k : kids) collectTree(k, out);
}

int g_argc = 1;
char g_arg0[] = "qarn";
char *g_argv[] = {g_arg0, nullptr};

// Whether the X server named by DISPLAY answers: Qt would abort the process
// when it does not, so ask first, through the library Qt itself would use.
// The probe's connection stays open until Qt has its own: an X server with
// no other client resets when its last one leaves, and would turn Qt away.
class XProbe {
 public:
  bool answers() {
    xcb_ = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb_) return true;  // let Qt decide
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb_, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb_, "xcb_connection_has_error"));
    disconnect_ = reinterpret_cast<Disconnect>(dlsym(xcb_, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect_) return true;
    // A server that is resetting (its last client just left) turns a
    // connection away for a moment; ask again before giving up.
    for (int attempt = 0; attempt < 5; ++attempt) {
      connection_ = connect(nullptr, nullptr);
      if (connection_ && hasError(connection_) == 0) return true;
      if (connection_) disconnect_(connection_);
      connection_ = nullptr;
      usleep(200 * 1000);
    }
    return false;
  }
  ~XProbe() {
    if (connection_ && disconnect_) disconnect_(connection_);
    if (xcb_) dlclose(xcb_);
  }

 private:
  using Disconnect = void (*)(void *);
  void *xcb_ = nullptr;
  void *connection_ = nullptr;
  Disconnect disconnect_ = nullptr;
};

bool displayAvailable(XProbe &probe) {
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  bool wayland = !qgetenv("WAYLAND_DISPLAY").isEmpty();
  if (platform.startsWith("wayland")) return wayland;
  bool x = platform.startsWith("xcb") || (platform.isEmpty() && !wayland);
  if (!x) return true;
  return !qgetenv("DISPLAY").isEmpty() && probe.answers();
}

}  // namespace

HWND PmNewHandle() { return g_nextHandle++; }

HAB WinInitialize(ULONG) {
  if (!qApp) {
    XProbe probe;
    if (!displayAvailable(probe)) return 0;
    new QApplication(g_argc, g_argv);
    QApplication::setApplicationName("Qarnwell");
    QApplication::setDesktopFileName("qarnwell");
    QApplication::setQuitOnLastWindowClosed(false);  // the dialog loop decides when to end
  }
  if (!g_filter) g_filter = new DialogFilter(qApp);
  g_initialised = true;
  return 1;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) { return hab && g_initialised ? 1 : 0; }

// Ending the queue ends its windows: each is told WM_DESTROY, as it would be.
BOOL WinDestroyMsgQueue(HMQ hmq) {
  if (!hmq) return FALSE;
  std::vector<HWND> tops;
  for (auto &[h, w] : g_windows)
    if (w.parent == HWND_DESKTOP || w.parent == 0) tops.push_back(h);
  for (HWND h : tops) WinDestroyWindow(h);
  return TRUE;
}

BOOL WinTerminate(HAB hab) {
  if (!hab) return FALSE;
  WinDestroyMsgQueue(1);
  g_windows.clear();
  g_switches.clear();
  PmProcessEvents();
  g_initialised = false;
  return TRUE;
}

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE, ULONG idDlg,
                void *pCreateParams) {
  if (!g_initialised) return 0;
  QWidget *parentWidget = hwndParent == HWND_DESKTOP ? nullptr : widgetOf(hwndParent);
  if (hwndParent != HWND_DESKTOP && !parentWidget) return 0;
  auto *form = new QWidget(parentWidget);
  if (!QarnBuildDialog(idDlg, form)) {
    delete form;
    return 0;
  }
  if (QVariant cx = form->property("pmCx"), cy = form->property("pmCy"); cx.isValid() && cy.isValid())
    form->setMinimumSize(dialogUnitsX(form, cx.toInt()), dialogUnitsY(form, cy.toInt()));
  if (parentWidget) form->hide();
  form->installEventFilter(g_filter);

  HWND h = PmNewHandle();
  Win w;
  w.widget = form;
  w.kind = Kind::Dialog;
  w.proc = pfnDlgProc;
  w.parent = hwndParent;
  w.owner = hwndOwner;
  w.id = idDlg;
  g_windows[h] = w;
  registerChildren(h, form);
  if (QLayout *lay = form->layout()) lay->activate();
  form->adjustSize();

  WinSendMsg(h, WM_INITDLG, 0, MPFROMP(pCreateParams));
  return lookup(h) ? h : 0;
}

ULONG WinProcessDlg(HWND hwndDlg) {
  Win *w = lookup(hwndDlg);
  if (!w) return DID_ERROR;
  if (!w->dismissed) {
    w->widget->show();
    w->widget->raise();
    w->widget->activateWindow();
    QEventLoop loop;
    w->loop = &loop;
    loop.exec();
    w = lookup(hwndDlg);
    if (!w) return DID_CANCEL;
    w->loop = nullptr;
  }
  return w->result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
  Win *w = lookup(hwndDlg);
  if (!w) return FALSE;
  w->dismissed = true;
  w->result = usResult;
  w->widget->hide();
  if (w->loop) w->loop->quit();
  return TRUE;
}

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) {
  Win *w = lookup(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_CLOSE:
      WinDismissDlg(hwnd, DID_CANCEL);
      return 0;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == DID_OK || SHORT1FROMMP(mp1) == DID_CANCEL) WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
      return 0;
    default:
      return 0;
  }
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (PmIsHelpInstance(hwnd)) return PmHelpMessage(hwnd, msg, mp1, mp2);
  Win *w = lookup(hwnd);
  if (!w) return 0;
  if (w->proc) return w->proc(hwnd, msg, mp1, mp2);
  if (w->kind == Kind::Notebook) return static_cast<Notebook *>(w->widget.data())->message(msg, mp1, mp2);
  if (w->kind == Kind::Control) return controlMessage(*w, msg, mp1, mp2);
  return 0;
}

BOOL WinDestroyWindow(HWND hwnd) {
  Win *w = lookup(hwnd);
  if (!w) return FALSE;
  std::vector<HWND> tree;
  collectTree(hwnd, tree);
  // Parent first, then its children, each while it still exists.
  for (HWND h : tree)
    if (lookup(h)) WinSendMsg(h, WM_DESTROY, 0, 0);
  QPointer<QWidget> widget = widgetOf(hwnd);
  QEventLoop *loop = w->loop;
  for (HWND h : tree) g_windows.erase(h);
  if (loop) loop->quit();
  if (widget) {
    widget->hide();
    widget->deleteLater();
  }
  return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd) { return lookup(hwnd) ? TRUE : FALSE; }

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  for (auto &[h, w] : g_windows)
    if (w.parent == hwndParent && w.id == id && w.widget) return h;
  return 0;
}

ULONG WinQueryWindowUShortId(HWND hwnd) {
  Win *w = lookup(hwnd);
  return w ? w->id : 0;
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable) {
  QWidget *w = widgetOf(hwnd);
  if (!w) return FALSE;
  w->setEnabled(enable != 0);
  return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  QWidget *w = widgetOf(hwnd);
  return w && w->isEnabled() ? TRUE : FALSE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
  QWidget *w = widgetOf(hwnd);
  return w && w->isVisible() ? TRUE : FALSE;
}

BOOL WinEnableControl(HWND hwndDlg, ULONG id, BOOL enable) {
  return WinEnableWindow(WinWindowFromID(hwndDlg, id), enable);
}

BOOL WinSetWindowText(HWND hwnd, std::string_view text) {
  QWidget *w = widgetOf(hwnd);
  if (!w) return FALSE;
  setLabelText(w, fromPm(text));
  return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, char *pchBuffer) {
  if (cchBufferMax <= 0 || !pchBuffer) return 0;
  pchBuffer[0] = '\0';
  QWidget *w = widgetOf(hwnd);
  if (!w) return 0;
  std::string t = toPm(labelText(w));
  std::size_t n = std::min<std::size_t>(t.size(), static_cast<std::size_t>(cchBufferMax) - 1);
  std::memcpy(pchBuffer, t.data(), n);
  pchBuffer[n] = '\0';
  return static_cast<LONG>(n);
}

LONG WinQueryWindowTextLength(HWND hwnd) {
  QWidget *w = widgetOf(hwnd);
  return w ? static_cast<LONG>(toPm(labelText(w)).size()) : 0;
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
  Win *w = lookup(hwnd);
  if (!w || index < 0 || index % 4 || index / 4 >= 4) return FALSE;
  w->words[index / 4] = ul;
  return TRUE;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
  Win *w = lookup(hwnd);
  if (!w || index < 0 || index % 4 || index / 4 >= 4) return 0;
  return w->words[index / 4];
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL *prcl) {
  QWidget *w = widgetOf(hwnd);
  if (!w || !prcl) return FALSE;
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
  QWidget *w = widgetOf(hwnd);
  if (!w) return FALSE;
  if (fl & SWP_SIZE) w->resize(cx, cy);
  if (fl & SWP_MOVE) {
    // Our positions count upward from the bottom; Qt's downward from the top.
    int height = w->isWindow() ? w->frameGeometry().height() : w->height();
    int top = w->isWindow() ? WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) : (w->parentWidget() ? w->parentWidget()->height() : 0);
    w->move(x, top - y - height);
  }
  if (fl & SWP_ZORDER) w->raise();
  if (fl & SWP_SHOW) w->show();
  return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, LONG *x, LONG *y, LONG *cx, LONG *cy) {
  QWidget *w = widgetOf(hwnd);
  if (!w) return FALSE;
  QRect r = w->isWindow() ? w->frameGeometry() : w->geometry();
  int top = w->isWindow() ? WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) : (w->parentWidget() ? w->parentWidget()->height() : 0);
  if (x) *x = r.x();
  if (y) *y = top - r.y() - r.height();
  if (cx) *cx = r.width();
  if (cy) *cy = r.height();
  return TRUE;
}

BOOL WinQueryWindowProcess(HWND hwnd, PID *ppid, TID *ptid) {
  if (!lookup(hwnd)) return FALSE;
  if (ppid) *ppid = static_cast<PID>(getpid());
  if (ptid) *ptid = 1;
  return TRUE;
}

HPOINTER WinLoadPointer(HWND, HMODULE, ULONG idres) {
  const char *path = QarnPointerResource(idres);
  if (!path || !qApp) return 0;
  QIcon icon(path);
  if (icon.isNull()) return 0;
  HPOINTER h = PmNewHandle();
  g_pointers[h] = icon;
  return h;
}

HSWITCH WinAddSwitchEntry(const SWCNTRL *pswctl) {
  if (!pswctl) return 0;
  QWidget *w = widgetOf(pswctl->hwnd);
  if (!w) return 0;
  SWCNTRL copy = *pswctl;
  copy.szSwtitle[sizeof copy.szSwtitle - 1] = '\0';
  // The desktop's task bar shows a top window's title and icon.
  w->window()->setWindowTitle(fromPm(copy.szSwtitle));
  if (auto it = g_pointers.find(copy.hwndIcon); it != g_pointers.end()) {
    w->window()->setWindowIcon(it->second);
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

// ---- Driving the program without a person.

BOOL PmClickControl(HWND hwndDlg, ULONG id) {
  auto *b = qobject_cast<QAbstractButton *>(widgetOf(WinWindowFromID(hwndDlg, id)));
  if (!b || !b->isEnabled()) return FALSE;
  if (auto *push = qobject_cast<QPushButton *>(b); push && push->menu()) return FALSE;  // see PmChooseMenuItem
  b->click();
  return TRUE;
}

BOOL PmChooseMenuItem(HWND hwndDlg, ULONG id, ULONG itemId) {
  auto *push = qobject_cast<QPushButton *>(widgetOf(WinWindowFromID(hwndDlg, id)));
  if (!push || !push->isEnabled() || !push->menu()) return FALSE;
  for (QAction *item : push->menu()->actions())
    if (item->data().toUInt() == itemId && item->isEnabled()) {
      item->trigger();
      return TRUE;
    }
  return FALSE;
}

std::string PmMenuItemsText(HWND hwndDlg, ULONG id) {
  auto *push = qobject_cast<QPushButton *>(widgetOf(WinWindowFromID(hwndDlg, id)));
  std::string text;
  if (push && push->menu())
    for (QAction *item : push->menu()->actions()) text += mnemonicFromQt(item->text()).toStdString() + "\n";
  return text;
}

BOOL PmPasteText(HWND hwndDlg, ULONG id, std::string_view utf8) {
  auto *e = qobject_cast<QLineEdit *>(widgetOf(WinWindowFromID(hwndDlg, id)));
  if (!e || !QGuiApplication::clipboard()) return FALSE;
  QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  e->end(false);
  e->paste();
  return TRUE;
}

BOOL PmTypeUnicode(HWND hwndDlg, ULONG id, std::string_view utf8) {
  QPointer<QWidget> w = widgetOf(WinWindowFromID(hwndDlg, id));
  if (!w) return FALSE;
  if (auto *e = qobject_cast<QLineEdit *>(w.data())) e->end(false);
  for (QChar c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    if (!w) return FALSE;
    QApplication::sendEvent(w, &release);
  }
  return TRUE;
}

std::string PmControlTextUnicode(HWND hwndDlg, ULONG id) {
  QWidget *w = widgetOf(WinWindowFromID(hwndDlg, id));
  return w ? labelText(w).toStdString() : std::string();
}

BOOL PmTypeText(HWND hwndDlg, ULONG id, std::string_view text) {
  QPointer<QWidget> w = widgetOf(WinWindowFromID(hwndDlg, id));
  if (!w) return FALSE;
  if (auto *e = qobject_cast<QLineEdit *>(w.data())) e->end(false);
  for (char c : text) {
    QString s = fromPm(std::string_view(&c, 1));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, s);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, s);
    QApplication::sendEvent(w, &press);
    if (!w) return FALSE;
    QApplication::sendEvent(w, &release);
  }
  return TRUE;
}

BOOL PmPressKey(HWND hwnd, std::string_view key) {
  QPointer<QWidget> w = PmIsHelpInstance(hwnd) ? PmHelpWindow(hwnd) : widgetOf(hwnd);
  if (!w) return FALSE;
  int code = key == "Return" ? Qt::Key_Return : key == "Escape" ? Qt::Key_Escape : key == "F1" ? Qt::Key_F1 : 0;
  if (!code) return FALSE;
  QWidget *target = w;
  if (QWidget *focus = w->focusWidget()) target = focus;
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  if (w) QApplication::sendEvent(target, &release);
  return TRUE;
}

std::string PmAccessibleName(HWND hwnd) {
  QWidget *widget = widgetOf(hwnd);
  QAccessibleInterface *a = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  return a ? a->text(QAccessible::Name).toStdString() : std::string();
}

std::vector<HWND> PmTabOrder(HWND hwndDlg) {
  std::vector<HWND> order;
  QWidget *top = widgetOf(hwndDlg);
  if (!top) return order;
  QWidget *x = top;
  do {
    x = x->nextInFocusChain();
    bool stops = (x->focusPolicy() & Qt::TabFocus) && !x->focusProxy() && x->isEnabled() && x->isVisibleTo(top);
    HWND h = handleOf(x);
    if (!h && qobject_cast<QTabBar *>(x)) h = handleOf(x->parentWidget());  // a notebook's tabs
    if (stops && h) order.push_back(h);
  } while (x != top);
  return order;
}

BOOL PmIsTabStop(HWND hwnd) {
  Win *w = lookup(hwnd);
  if (!w) return FALSE;
  QWidget *widget = w->kind == Kind::Notebook ? static_cast<Notebook *>(w->widget.data())->bar : w->widget.data();
  return (widget->focusPolicy() & Qt::TabFocus) ? TRUE : FALSE;
}

BOOL PmGrabWindow(HWND hwnd, std::string_view pngPath) {
  QWidget *w = widgetOf(hwnd);
  if (!w) return FALSE;
  return w->grab().save(fromPm(pngPath), "PNG") ? TRUE : FALSE;
}

void PmProcessEvents() {
  if (!qApp) return;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

QWidget *PmTopWidgetOf(HWND hwnd) {
  QWidget *w = widgetOf(hwnd);
  return w ? w->window() : nullptr;
}

namespace {

// A label's text as shown: "&Files:" is "Files:", "&&" one "&".
std::string shownText(const QString &qtText) {
  QString out;
  for (qsizetype i = 0; i < qtText.size(); ++i) {
    if (qtText[i] == '&' && i + 1 < qtText.size()) ++i;
    out += qtText[i];
  }
  return out.toStdString();
}

}  // namespace

std::vector<PMCONTROLINFO> PmQueryControls(HWND hwndDlg) {
  std::vector<PMCONTROLINFO> controls;
  Win *dlg = lookup(hwndDlg);
  if (!dlg) return controls;
  QWidget *form = dlg->widget;
  const QList<QLabel *> labels = form->findChildren<QLabel *>();
  for (QWidget *child : form->findChildren<QWidget *>()) {
    HWND h = handleOf(child);
    Win *w = h ? lookup(h) : nullptr;
    if (!w || w->parent != hwndDlg || w->kind != Kind::Control) continue;  // another dialog's, or none
    PMCONTROLINFO info;
    info.id = w->id;
    info.enabled = child->isEnabled();
    if (auto *e = qobject_cast<QLineEdit *>(child)) {
      info.kind = PmControlKind::EntryField;
      info.text = e->text().toStdString();
      for (QLabel *l : labels)
        if (l->buddy() == e) info.label = shownText(l->text());
    } else if (auto *b = qobject_cast<QAbstractButton *>(child); b && b->isCheckable()) {
      info.kind = qobject_cast<QRadioButton *>(child) ? PmControlKind::RadioButton : PmControlKind::CheckBox;
      info.label = shownText(b->text());
      info.checked = b->isChecked();
    } else {
      continue;
    }
    for (QWidget *p = child->parentWidget(); p && p != form; p = p->parentWidget())
      if (auto *g = qobject_cast<QGroupBox *>(p); g && !g->title().isEmpty()) {
        info.group = shownText(g->title());
        break;
      }
    controls.push_back(std::move(info));
  }
  return controls;
}
