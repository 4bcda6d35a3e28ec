// The notebook: pages behind tabs that stand on the right, as on a ring
// binder, answering the notebook messages.
#include <QFontMetrics>
#include <QKeyEvent>
#include <QShortcut>
#include <QLayout>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

#include "pm/internal.h"

namespace {

// Pale grey is the system's dialog colour: the palette's window colour,
// so it follows a dark theme. Other colours are what they say.
QColor colorOf(LONG index) {
  switch (index) {
    case CLR_BLUE: return QColor(0, 0, 255);
    case CLR_RED: return QColor(255, 0, 0);
    case CLR_BLACK: return QColor(0, 0, 0);
    case CLR_PALEGRAY: return QColor();
    default: return QColor(255, 255, 255);
  }
}

// Fills the widget with a colour, or with its palette's own when there is none.
void fillWith(QWidget *w, const QColor &c) {
  if (c.isValid()) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
  }
  w->setAutoFillBackground(true);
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
      if (i == currentIndex() && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = tabRect(i).adjusted(4, 4, -4, -4);
        focus.state |= QStyle::State_KeyboardFocusChange;  // however the tabs got the focus
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
      }
    }
  }

  // The tabs stand one under the other: Up and Down move along them.
  void keyPressEvent(QKeyEvent *e) override {
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && !(e->modifiers() & ~Qt::KeypadModifier)) {
      int next = currentIndex() + (e->key() == Qt::Key_Up ? -1 : 1);
      if (next >= 0 && next < count()) setCurrentIndex(next);
      return;
    }
    QTabBar::keyPressEvent(e);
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
    // Ctrl+PageDown and Ctrl+PageUp turn the pages, wherever the focus is in the window.
    for (auto [key, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                             std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
      auto *shortcut = new QShortcut(key, this);
      int delta = step;  // clang 14 cannot capture a structured binding
      QObject::connect(shortcut, &QShortcut::activated, this, [this, delta] {
        if (count() > 0) setCurrentIndex((currentIndex() + delta + count()) % count());
      });
    }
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
      return p && PmLookup(p->window) ? p->window : 0;
    }
    case BKM_SETPAGEWINDOWHWND: {
      NotebookPage *p = page(LONGFROMMP(mp1));
      QWidget *w = PmWidgetOf(static_cast<HWND>(mp2));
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
      setTabText(i, PmMnemonicToQt(PmTranslate(PmDecode(text ? text : ""))));
      growToFit();
      return TRUE;
    }
    case BKM_QUERYTABTEXT: {
      int i = indexOfPage(LONGFROMMP(mp1));
      auto *bt = PVOIDFROMMP<BOOKTEXT>(mp2);
      if (i < 0 || !bt || !bt->pString || bt->textLen == 0) return 0;
      std::string t = PmEncode(PmMnemonicFromQt(tabText(i)));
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
      if (LONGFROMMP(mp2) == BKA_BACKGROUNDPAGECOLORINDEX) fillWith(this, c);
      else if (LONGFROMMP(mp2) == BKA_BACKGROUNDMAJORCOLORINDEX) fillWith(bar, c);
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

}  // namespace

QWidget *PmNewNotebook(QWidget *parent) { return new Notebook(parent); }

MRESULT PmNotebookMessage(QWidget *notebook, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return static_cast<Notebook *>(notebook)->message(msg, mp1, mp2);
}

QWidget *PmNotebookTabs(QWidget *notebook) { return static_cast<Notebook *>(notebook)->bar; }
