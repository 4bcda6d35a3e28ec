// Entry fields: what typing and pasting may put into them, and their limit.
//
// The rules:
// - A field takes no line break, Ctrl-Z or NUL (each would reach a start-up
//   file as a line of its own, or end its text), and only characters the
//   files' code page can hold.
// - Typing beyond the field's limit is refused; a paste takes what fits.
// - A value the program shows (from a file) is shown whole even when it is
//   longer than the limit; the field then takes up to that length.
// - The limit is only ever set when the program sets the text or the limit,
//   never while the user types: Qt sets the text again when the limit
//   changes, which would move the cursor and empty the field's undo.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>


#include "pm/internal.h"

namespace {

constexpr int kNoLimit = 32767;  // Qt's own

QString withoutForbidden(QString s) {
  s.removeIf(PmForbidden);
  return s;
}

// The safety net for whatever else puts text in (a drop, the X selection):
// forbidden characters are taken out, others the code page lacks refused.
class FieldValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString &input, int &pos) const override {
    for (qsizetype i = input.size(); i-- > 0;) {
      if (!PmForbidden(input[i])) continue;
      input.remove(i, 1);
      if (i < pos) --pos;
    }
    if (PmIsHostText(parent())) {
      // The limit counts the bytes of the name, which is what the program keeps.
      int limit = PmFieldLimit(static_cast<const QLineEdit *>(parent()));
      return PmEncodeHost(input).size() <= static_cast<std::size_t>(limit) ? Acceptable : Invalid;
    }
    for (QChar c : input)
      if (!PmEncodable(c)) return Invalid;
    return Acceptable;
  }
};

// Pastes the clipboard without its line breaks, as one step of the
// field's undo. Text without them is pasted by Qt itself.
bool pasteClean(QLineEdit *e) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard || e->isReadOnly()) return false;
  QString text = clipboard->text();
  if (!std::any_of(text.begin(), text.end(), PmForbidden)) return false;
  e->insert(withoutForbidden(text));
  return true;
}

class FieldFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject *obj, QEvent *ev) override {
    auto *e = qobject_cast<QLineEdit *>(obj);
    if (!e) return false;
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(ev)->matches(QKeySequence::Paste))
      return pasteClean(e);
    if (ev->type() == QEvent::ContextMenu) {
      QMenu *menu = e->createStandardContextMenu();
      // Qt's own Paste item, found by the text Qt gives it in this language.
      for (QAction *paste : menu->actions()) {
        if (paste->text().section('\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
        QObject::disconnect(paste, nullptr, e, nullptr);
        QObject::connect(paste, &QAction::triggered, e, [e] {
          if (!pasteClean(e)) e->paste();
        });
      }
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(static_cast<QContextMenuEvent *>(ev)->globalPos());
      return true;
    }
    return false;
  }
};

// The field's limit, and the length of the value the program last showed.
struct FieldState {
  int limit = kNoLimit;
  int shownLength = 0;
};
PmSideTable<FieldState> g_fields;

// The longest text the field takes: its limit, or the value the program
// last showed when that is longer.
void fitMaxLength(QLineEdit *e, int shown) {
  int longest = std::max({PmFieldLimit(e), shown, static_cast<int>(e->text().size())});
  if (e->maxLength() != longest) e->setMaxLength(longest);
}

}  // namespace

bool PmForbidden(QChar c) { return c == '\r' || c == '\n' || c == QChar(0x1A) || c == QChar(0); }

void PmWireField(QLineEdit *e) {
  e->setValidator(new FieldValidator(e));
  e->installEventFilter(new FieldFilter(e));
}

int PmFieldLimit(const QLineEdit *e) {
  const FieldState *f = g_fields.Find(e);
  return f ? f->limit : kNoLimit;
}

void PmSetFieldLimit(QLineEdit *e, int limit) {
  FieldState &f = g_fields[e];
  f.limit = limit;
  fitMaxLength(e, f.shownLength);
}

void PmSetFieldText(QLineEdit *e, const QString &text) {
  QString clean = withoutForbidden(text);
  int shown = static_cast<int>(clean.size());
  g_fields[e].shownLength = shown;
  // The same text again (the pages read the files again after a Save) is
  // left as it is, with the cursor and the field's undo: setting it would
  // lay the text out anew for nothing.
  if (clean == e->text()) {
    fitMaxLength(e, shown);
    return;
  }
  if (e->maxLength() < shown) e->setMaxLength(shown);  // before the text, which it would cut
  e->setText(clean);
  fitMaxLength(e, shown);
  e->setCursorPosition(0);  // show where a long value begins
}
