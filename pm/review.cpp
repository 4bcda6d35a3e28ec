// The review of a Save: a window that shows, file by file, what the Save
// would write, and lets the user write it or close it.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <utility>

#include "pm/internal.h"

// The review's parent is the top window of the widget behind the owner handle; with no such widget
// it is null and the review has no parent window.
QWidget *PmTopWidgetOf(HWND hwnd);

namespace {

// When set, PmShowReview hands the title and the whole text to this hook and returns its answer,
// and no window is shown.
ReviewHook g_hook;
// A key name for the next review only: "Escape" sends Escape, any other non-empty name sends
// Return; pressQueuedKey clears it.
QString g_nextKey;
// Where the next review saves a picture of itself before the queued key goes in; empty means no
// picture.
QString g_grabPath;
// The accessible name of the control that got the last queued key, for PmReviewFocusName.
std::string g_focusName;

// The queued key reaches the dialog through its focused control, as a
// keyboard's would.
void pressQueuedKey(QDialog *dialog) {
  // Nothing queued: the review waits for the user.
  if (g_nextKey.isEmpty()) return;
  int code = g_nextKey == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return;
  g_nextKey.clear();
  // Taken and cleared here, so a later review neither grabs nor presses again unless asked anew.
  QString png = std::exchange(g_grabPath, QString());
  // This is called before dialog.exec(), so the zero-time shot runs inside the dialog's own loop,
  // once it is shown; the dialog as context drops the shot if the dialog goes first.
  QTimer::singleShot(0, dialog, [dialog, code, png] {
    if (!png.isEmpty()) dialog->grab().save(png);
    QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    g_focusName = target->accessibleName().toStdString();
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  });
}

// Headings are translated; the check's findings are read as UTF-8 untranslated; file lines (Same,
// Removed, Added) are decoded from the code page untranslated; any other kind, such as a hunk
// line, is decoded and then translated.
QString shown(const ReviewLine &line) {
  if (line.kind == ReviewLine::Heading) return PmTranslate(QString::fromUtf8(line.text));
  // The check's findings come in UTF-8 (in English); the files' lines as they stand.
  if (line.kind == ReviewLine::Error || line.kind == ReviewLine::Warning) return QString::fromUtf8(line.text);
  bool content = line.kind == ReviewLine::Same || line.kind == ReviewLine::Removed || line.kind == ReviewLine::Added;
  return content ? PmDecode(line.text) : PmTranslate(PmDecode(line.text));
}

// Added and removed lines carry their + and - marks; the tint only helps
// the eye, so it is see-through and reads on a light or a dark palette.
QTextCharFormat formatFor(ReviewLine::Kind kind, const QFont &base) {
  QTextCharFormat f;
  QFont font = base;
  switch (kind) {
    case ReviewLine::Heading: font.setBold(true); break;
    // An alpha of 50 out of 255 keeps the colour faint over either palette.
    case ReviewLine::Error: font.setBold(true); f.setBackground(QColor(220, 0, 0, 50)); break;
    case ReviewLine::Warning: f.setBackground(QColor(230, 160, 0, 50)); break;
    case ReviewLine::Removed: f.setBackground(QColor(220, 0, 0, 45)); break;
    case ReviewLine::Added: f.setBackground(QColor(0, 170, 0, 45)); break;
    case ReviewLine::Hunk: font.setItalic(true); break;
    // Same lines and other kinds keep the plain fixed font with no background.
    default: break;
  }
  f.setFont(font);
  return f;
}

}  // namespace

// An empty hook brings the window back.
void PmSetReviewHook(ReviewHook hook) { g_hook = std::move(hook); }
void PmPressKeyInNextReview(std::string_view key, std::string_view pngPath) {
  g_nextKey = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
  g_grabPath = QString::fromUtf8(pngPath.data(), static_cast<qsizetype>(pngPath.size()));
}
std::string PmReviewFocusName() { return g_focusName; }

// Returns MBID_YES only when the user accepts; every other way out, including no application,
// gives MBID_NO.
ULONG PmShowReview(HWND owner, std::string_view title, const std::vector<ReviewLine> &lines) {
  QString text;
  // The hook's text ends each line with '\n', the last included.
  for (const ReviewLine &line : lines) text += shown(line) + '\n';
  if (g_hook) return g_hook(std::string(title), text.toStdString());
  if (!qApp) return MBID_NO;

  QDialog dialog(PmTopWidgetOf(owner));
  dialog.setWindowTitle(PmTranslate(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()))));
  dialog.setWindowModality(Qt::ApplicationModal);
  auto *layout = new QVBoxLayout(&dialog);

  // The view and buttons are children of the stack dialog and go with it when this function
  // returns.
  auto *view = new QPlainTextEdit(&dialog);
  view->setReadOnly(true);
  // Read-only yet selectable, so lines can be copied.
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // No wrapping keeps each file line on one row, so the + and - marks stay at the left.
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setAccessibleName(PmTranslate(QStringLiteral("Changes")));
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  view->setFont(fixed);
  QTextCursor cursor(view->document());
  bool first = true;
  for (const ReviewLine &line : lines) {
    // A block goes between lines, not after the last, so the view ends without an empty line.
    if (!first) cursor.insertBlock();
    first = false;
    cursor.insertText(shown(line), formatFor(line.kind, fixed));
  }
  view->moveCursor(QTextCursor::Start);
  layout->addWidget(view);

  auto *buttons = new QDialogButtonBox(&dialog);
  QPushButton *save =
      buttons->addButton(PmTranslate(QStringLiteral("&Save these changes")), QDialogButtonBox::AcceptRole);
  QPushButton *close = buttons->addButton(PmTranslate(QStringLiteral("&Close")), QDialogButtonBox::RejectRole);
  // Save is the default button; Close is kept from becoming the default when it takes focus.
  save->setDefault(true);
  save->setAutoDefault(true);
  close->setAutoDefault(false);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);

  // Wide enough for a long LIBPATH, never larger than the screen.
  QFontMetrics metrics(fixed);
  // Room for 100 'M's by 30 lines: an 8-pixel 'M' and 16-pixel lines ask for 800 by 480.
  QSize want(metrics.horizontalAdvance(QLatin1Char('M')) * 100, metrics.height() * 30);
  if (QScreen *screen = QGuiApplication::primaryScreen())
    want = want.boundedTo(screen->availableGeometry().size() * 0.9);
  dialog.resize(want);
  // The view holds focus, so the keyboard scrolls it and a queued key goes to it first.
  view->setFocus();
  pressQueuedKey(&dialog);
  // Escape, Close and closing the window all reject.
  return dialog.exec() == QDialog::Accepted ? MBID_YES : MBID_NO;
}
