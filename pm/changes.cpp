// What the user changed: each entry field, check box and radio button keeps
// what the program last showed in it. A window whose controls differ from
// that is modified, and its title says so (Qt's "[*]" mark).
//
// The controls that differ are kept in a set, so a keystroke or a page
// filling seventy fields costs a look at the few that differ, not at every
// control of every window.
#include <QAbstractButton>
#include <QLineEdit>

#include <unordered_map>
#include <unordered_set>

#include "pm/internal.h"

namespace {

std::unordered_map<const QObject *, QVariant> g_shown;
std::unordered_set<QWidget *> g_differing;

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

void forgetWhenGone(QWidget *control) {
  QObject::connect(control, &QObject::destroyed, [control](QObject *gone) {
    g_shown.erase(gone);
    g_differing.erase(control);
  });
}

void recheck(QWidget *control) {
  auto it = g_shown.find(control);
  if (it == g_shown.end()) return;
  if (it->second != current(control)) g_differing.insert(control);
  else g_differing.erase(control);
  updateMark(control->window());
}

// `control` shows what the program put there.
void remember(QWidget *control) {
  auto [it, added] = g_shown.insert_or_assign(control, current(control));
  if (added) forgetWhenGone(control);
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
