// What the user changed: each entry field, check box and radio button keeps
// what the program last showed in it. A window whose controls differ from
// that is modified, and its title says so (Qt's "[*]" mark).
//
// The controls that differ are kept in a set, so a keystroke or a page
// filling seventy fields costs a look at the few that differ, not at every
// control of every window.
#include <QAbstractButton>
#include <QLineEdit>

#include <unordered_set>

#include "pm/internal.h"

namespace {

std::unordered_set<QWidget *> g_differing;
// Only watched controls have an entry, and they are all widgets.
PmSideTable<QVariant> g_shown([](QObject *gone) { g_differing.erase(static_cast<QWidget *>(gone)); });

QVariant current(QWidget *control) {
  if (auto *e = qobject_cast<QLineEdit *>(control)) return e->text();
  if (auto *b = qobject_cast<QAbstractButton *>(control)) return b->isChecked();
  return {};
}

// The top window is modified while any of its settings differs.
void updateMark(QWidget *top) {
  bool modified = false;
  for (QWidget *w : g_differing)
    if (w->window() == top) {
      modified = true;
      break;
    }
  if (top->isWindowModified() != modified) top->setWindowModified(modified);
}

void recheck(QWidget *control) {
  const QVariant *shown = g_shown.Find(control);
  if (!shown) return;
  if (*shown != current(control)) g_differing.insert(control);
  else g_differing.erase(control);
  updateMark(control->window());
}

// `control` shows what the program put there.
void remember(QWidget *control) {
  g_shown[control] = current(control);
  g_differing.erase(control);
}

}  // namespace

void PmNoteShown(QWidget *control) {
  remember(control);
  updateMark(control->window());
}

void PmWatchChanges(QWidget *control) {
  if (auto *e = qobject_cast<QLineEdit *>(control)) {
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { recheck(e); });
  } else if (auto *b = qobject_cast<QAbstractButton *>(control); b && b->isCheckable()) {
    QObject::connect(b, &QAbstractButton::toggled, b, [b] { recheck(b); });
  } else {
    return;
  }
  remember(control);
}

BOOL PmIsWindowModified(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  return w && w->window()->isWindowModified() ? TRUE : FALSE;
}

BOOL PmSetWindowUnmodified(HWND hwnd) {
  QWidget *w = PmWidgetOf(hwnd);
  if (!w) return FALSE;
  QWidget *top = w->window();
  std::vector<QWidget *> settled;
  for (QWidget *c : g_differing)
    if (c->window() == top) settled.push_back(c);
  for (QWidget *c : settled) remember(c);
  top->setWindowModified(false);
  return TRUE;
}
