// What the user changed: each entry field, check box and radio button keeps
// what the program last showed in it. A window whose controls differ from
// that is modified, and its title says so (Qt's "[*]" mark).
#include <QAbstractButton>
#include <QLineEdit>

#include "pm/internal.h"

namespace {

QVariant current(QWidget *control) {
  if (auto *e = qobject_cast<QLineEdit *>(control)) return e->text();
  if (auto *b = qobject_cast<QAbstractButton *>(control)) return b->isChecked();
  return {};
}

bool differs(QWidget *control) {
  QVariant shown = control->property("pmShown");
  return shown.isValid() && shown != current(control);
}

// The top window is modified while any of its settings differs.
void updateMark(QWidget *top) {
  bool modified = false;
  for (auto &[h, w] : PmWindows())
    if (w.widget && w.kind == PmKind::Control && w.widget->window() == top && differs(w.widget)) {
      modified = true;
      break;
    }
  top->setWindowModified(modified);
}

}  // namespace

void PmNoteShown(QWidget *control) {
  control->setProperty("pmShown", current(control));
  updateMark(control->window());
}

void PmWatchChanges(QWidget *control) {
  if (auto *e = qobject_cast<QLineEdit *>(control)) {
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { updateMark(e->window()); });
  } else if (auto *b = qobject_cast<QAbstractButton *>(control); b && b->isCheckable()) {
    QObject::connect(b, &QAbstractButton::toggled, b, [b] { updateMark(b->window()); });
  } else {
    return;
  }
  control->setProperty("pmShown", current(control));
}

BOOL PmIsWindowModified(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  return w && w->window()->isWindowModified() ? TRUE : FALSE;
}

BOOL PmSetWindowUnmodified(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return FALSE;
  QWidget *top = w->window();
  for (auto &[h, win] : PmWindows())
    if (win.widget && win.kind == PmKind::Control && win.widget->window() == top &&
        win.widget->property("pmShown").isValid())
      win.widget->setProperty("pmShown", current(win.widget));
  top->setWindowModified(false);
  return TRUE;
}
