// The controls of a dialog built from its template: their texts, what they
// tell the dialog, and the messages they answer.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>

#include "pm/internal.h"
#include "res/templates.h"

namespace {

// A top window's title carries Qt's modified mark; a "[*]" of its own is doubled.
QString titleToQt(QString title) { return title.replace("[*]", "[*][*]") + "[*]"; }

QString titleFromQt(QString title) {
  if (title.endsWith("[*]")) title.chop(3);
  return title.replace("[*][*]", "[*]");
}

// A control's text as its form gives it, before any mnemonic is turned into Qt's.
QString rawText(QWidget *w) {
  if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
  if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
  if (auto *g = qobject_cast<QGroupBox *>(w)) return g->title();
  return {};
}

// Colours a form asks for by what they mean ("pmColour"), taken from the
// theme and taken again when the theme changes: "link", the theme's link
// colour (a title); "alert", red text (a button that warns), dark red in
// a light theme and light red in a dark one.
class ThemeColour : public QObject {
 public:
  ThemeColour(QWidget *widget, QString kind) : QObject(widget), widget_(widget), kind_(std::move(kind)) {
    qApp->installEventFilter(this);
    apply();
  }
  bool eventFilter(QObject *obj, QEvent *ev) override {
    if (obj == qApp && ev->type() == QEvent::ApplicationPaletteChange) apply();
    return false;
  }

 private:
  void apply() {
    const QPalette theme = QApplication::palette();
    QPalette pal;  // only the text's colour: the rest comes from the theme
    if (kind_ == "link") {
      pal.setColor(QPalette::WindowText, theme.color(QPalette::Link));
    } else if (kind_ == "alert") {
      bool dark = theme.color(QPalette::Button).lightness() < 128;
      pal.setColor(QPalette::ButtonText, dark ? QColor(255, 120, 120) : QColor(176, 0, 0));
    }
    widget_->setPalette(pal);
  }
  QWidget *widget_;
  QString kind_;
};

// Tells the dialog what its controls do, as its window procedure expects.
void wireControl(HWND dlg, HWND ctl, QWidget *widget, ULONG id) {
  if (auto *push = qobject_cast<QPushButton *>(widget); push && push->property("pmMenu").isValid()) {
    // A button that offers commands of its own: "989:~File…" a line each;
    // each sends its command as a button with that id would.
    auto *menu = new QMenu(push);
    for (const QString &line : push->property("pmMenu").toString().split('\n', Qt::SkipEmptyParts)) {
      qsizetype colon = line.indexOf(':');
      auto itemId = static_cast<USHORT>(line.left(colon).trimmed().toUInt());
      QAction *item = menu->addAction(PmMnemonicToQt(PmTranslate(line.mid(colon + 1).trimmed())));
      item->setData(itemId);
      QObject::connect(item, &QAction::triggered, [dlg, itemId] {
        WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(itemId), MPFROM2SHORT(CMDSRC_MENU, FALSE));
      });
    }
    push->setMenu(menu);
  } else if (auto *push = qobject_cast<QPushButton *>(widget)) {
    bool help = push->property("pmHelp").toBool();
    QObject::connect(push, &QPushButton::clicked, [dlg, id, help] {
      WinSendMsg(dlg, help ? WM_HELP : WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(id)),
                 MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    });
    // A key of its own besides the mnemonic (the form's "pmShortcut": "Ctrl+S").
    if (QString keys = push->property("pmShortcut").toString(); !keys.isEmpty()) {
      auto *shortcut = new QShortcut(QKeySequence(keys), push);
      QObject::connect(shortcut, &QShortcut::activated, push, [push] {
        if (push->isEnabled()) push->animateClick();
      });
    }
  } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
    PmWireField(edit);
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

// Closing the frame, and the help key, reach the window procedure as messages.
class DialogFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject *obj, QEvent *ev) override {
    if (ev->type() == QEvent::Show) {
      auto *w = qobject_cast<QWidget *>(obj);
      HWND h = w ? PmHandleOf(w) : 0;
      if (h && w->isWindow() && !w->property("pmPlaced").toBool()) {
        w->setProperty("pmPlaced", true);
        PmTakePlace(w, PmLookup(h)->id);
      }
      return false;
    }
    bool help = ev->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(ev)->key() == Qt::Key_F1;
    if (ev->type() != QEvent::Close && !help) return false;
    HWND h = PmHandleOf(qobject_cast<QWidget *>(obj));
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
        if (HWND fh = PmHandleOf(f); fh && PmLookup(fh)->kind == PmKind::Dialog) dialog = fh;
      WinSendMsg(dialog ? dialog : h, WM_HELP, 0, MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      return true;
    }
    return false;
  }
};

DialogFilter *g_filter = nullptr;

// The letter a Qt text marks with '&' (upper case), or 0.
char mnemonicOf(const QString &qtText) {
  for (qsizetype i = 0; i + 1 < qtText.size(); ++i) {
    if (qtText[i] != '&') continue;
    if (qtText[i + 1] == '&') {
      ++i;
      continue;
    }
    QChar c = qtText[i + 1].toUpper();
    return c.unicode() < 128 ? static_cast<char>(c.unicode()) : 0;
  }
  return 0;
}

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

// "~Save" marks the mnemonic as Qt's "&Save" does.
QString PmMnemonicToQt(const QString &s) {
  QString out = s;
  out.replace('&', "&&");
  int tilde = static_cast<int>(out.indexOf('~'));
  if (tilde >= 0) out[tilde] = '&';
  return out;
}

QString PmMnemonicFromQt(const QString &s) {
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

QString PmLabelText(QWidget *w) {
  if (auto *b = qobject_cast<QAbstractButton *>(w)) return PmMnemonicFromQt(b->text());
  // Only a label that leads to a field has a mnemonic; others show text as it is.
  if (auto *l = qobject_cast<QLabel *>(w)) return l->buddy() ? PmMnemonicFromQt(l->text()) : l->text();
  if (auto *g = qobject_cast<QGroupBox *>(w)) return PmMnemonicFromQt(g->title());
  if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text();
  return titleFromQt(w->windowTitle());
}

void PmSetLabelText(QWidget *w, const QString &text) {
  if (auto *b = qobject_cast<QAbstractButton *>(w)) b->setText(PmMnemonicToQt(text));
  else if (auto *l = qobject_cast<QLabel *>(w)) l->setText(l->buddy() ? PmMnemonicToQt(text) : text);
  else if (auto *g = qobject_cast<QGroupBox *>(w)) g->setTitle(PmMnemonicToQt(text));
  else if (auto *e = qobject_cast<QLineEdit *>(w)) {
    PmSetFieldText(e, text);
    PmNoteShown(e);
  }
  else w->setWindowTitle(w->isWindow() ? titleToQt(text) : text);
}


MRESULT PmControlMessage(PmWin &w, ULONG msg, MPARAM mp1, MPARAM) {
  QWidget *widget = w.widget;
  if (auto *e = qobject_cast<QLineEdit *>(widget)) {
    if (msg == EM_SETTEXTLIMIT) {
      PmSetFieldLimit(e, static_cast<int>(SHORT1FROMMP(mp1)));
      return TRUE;
    }
    if (msg == EM_QUERYTEXTLIMIT)
      return static_cast<MRESULT>(PmFieldLimit(e));
  }
  if (auto *b = qobject_cast<QAbstractButton *>(widget)) {
    if (msg == BM_SETCHECK) {
      // Only this button changes: the program sets each one of a radio
      // group itself, and may leave all of them unchecked.
      bool was = b->isChecked();
      b->setChecked(SHORT1FROMMP(mp1) != 0);
      PmNoteShown(b);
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

int PmDialogUnitsX(const QWidget *w, int du) {
  QFontMetrics fm(w->font());
  return du * fm.averageCharWidth() / 4;
}

int PmDialogUnitsY(const QWidget *w, int du) {
  QFontMetrics fm(w->font());
  return du * fm.height() / 8;
}

void PmWatchDialog(QWidget *form) {
  if (!g_filter) g_filter = new DialogFilter(qApp);
  form->installEventFilter(g_filter);
}

void PmRegisterChildren(HWND dlg, QWidget *form) {
  // Templates mark mnemonics with '~'; every label, id or not, shows them as Qt does.
  for (QWidget *child : form->findChildren<QWidget *>())
    if (!child->property("pmIcon").isValid() && (qobject_cast<QAbstractButton *>(child) ||
                                                 qobject_cast<QLabel *>(child) || qobject_cast<QGroupBox *>(child)))
      PmSetLabelText(child, rawText(child));
  for (QWidget *child : form->findChildren<QWidget *>())
    if (QString colour = child->property("pmColour").toString(); !colour.isEmpty()) new ThemeColour(child, colour);
  for (QWidget *child : form->findChildren<QWidget *>()) {
    QVariant idv = child->property("pmId");
    if (!idv.isValid()) continue;
    ULONG id = idv.toUInt();
    QString kind = child->property("pmClass").toString();
    HWND h = PmNewHandle();
    PmWin w;
    w.parent = dlg;
    w.owner = dlg;
    w.id = id;
    if (kind == "notebook") {
      // The form holds a placeholder; the notebook takes its place in the layout.
      QWidget *nb = PmNewNotebook(child->parentWidget());
      nb->setObjectName(child->objectName());
      nb->setSizePolicy(child->sizePolicy());
      if (QLayout *lay = child->parentWidget() ? child->parentWidget()->layout() : nullptr) {
        delete lay->replaceWidget(child, nb, Qt::FindChildrenRecursively);
      }
      child->hide();
      child->deleteLater();
      w.widget = nb;
      w.kind = PmKind::Notebook;
    } else {
      w.widget = child;
      w.kind = PmKind::Control;
      if (QVariant pointer = child->property("pmIcon"); pointer.isValid()) {
        if (auto *label = qobject_cast<QLabel *>(child)) {
          int side = PmDialogUnitsX(child, 24);
          label->setPixmap(QIcon(QarnPointerResource(pointer.toUInt())).pixmap(side, side));
        }
      }
      // A label that says what happened keeps room for its lines, so the
      // window does not jump when it says less.
      if (QVariant lines = child->property("pmLines"); lines.isValid()) {
        QMargins m = child->contentsMargins();
        child->setMinimumHeight(lines.toInt() * child->fontMetrics().lineSpacing() + m.top() + m.bottom());
      }
      wireControl(dlg, h, child, id);
      PmWatchChanges(child);
    }
    PmWindows()[h] = w;
  }
}



std::vector<PMCONTROLINFO> PmQueryControls(HWND hwndDlg) {
  std::vector<PMCONTROLINFO> controls;
  PmWin *dlg = PmLookup(hwndDlg);
  if (!dlg) return controls;
  QWidget *form = dlg->widget;
  const QList<QLabel *> labels = form->findChildren<QLabel *>();
  for (QWidget *child : form->findChildren<QWidget *>()) {
    HWND h = PmHandleOf(child);
    PmWin *w = h ? PmLookup(h) : nullptr;
    if (!w || w->parent != hwndDlg || w->kind != PmKind::Control) continue;  // another dialog's, or none
    PMCONTROLINFO info;
    info.id = w->id;
    info.enabled = child->isEnabled();
    if (auto *e = qobject_cast<QLineEdit *>(child)) {
      info.kind = PmControlKind::EntryField;
      info.text = e->text().toStdString();
      for (QLabel *l : labels)
        if (l->buddy() == e) {
          info.label = shownText(l->text());
          info.mnemonic = mnemonicOf(l->text());
        }
    } else if (auto *b = qobject_cast<QAbstractButton *>(child); b && b->isCheckable()) {
      info.kind = qobject_cast<QRadioButton *>(child) ? PmControlKind::RadioButton : PmControlKind::CheckBox;
      info.label = shownText(b->text());
      info.mnemonic = mnemonicOf(b->text());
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

std::vector<PMMNEMONIC> PmQueryMnemonics(HWND hwnd) {
  std::vector<PMMNEMONIC> found;
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return found;
  QWidget *top = w->window();
  for (QWidget *child : top->findChildren<QWidget *>()) {
    if (!child->isVisibleTo(top)) continue;
    QString text;
    if (auto *b = qobject_cast<QAbstractButton *>(child)) text = b->text();
    else if (auto *l = qobject_cast<QLabel *>(child); l && l->buddy()) text = l->text();
    else if (auto *g = qobject_cast<QGroupBox *>(child)) text = g->title();
    if (char letter = mnemonicOf(text)) found.push_back({letter, shownText(text)});
  }
  return found;
}

// A window's size and place are the user's: kept per user (in the user's
// configuration folder) when it is dismissed, taken again when it is shown.
void PmKeepPlace(QWidget *w, ULONG id) {
  if (!w || !w->isWindow() || !w->isVisible()) return;
  QSettings settings("qarnwell", "qarnwell");
  settings.setValue(QString("window%1/geometry").arg(id), w->saveGeometry());
}

void PmTakePlace(QWidget *w, ULONG id) {
  QSettings settings("qarnwell", "qarnwell");
  QByteArray geometry = settings.value(QString("window%1/geometry").arg(id)).toByteArray();
  if (!geometry.isEmpty()) w->restoreGeometry(geometry);
}
