// Message boxes, and the hook that answers them when no person is there.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "pm/internal.h"

namespace {

// When set, the hook answers every box in place of a dialog; set through PmSetMessageBoxHook.
MessageBoxHook g_hook;
MessageBoxWatch g_watch;

QString fromPm(std::string_view s) { return PmDecode(s); }

QMessageBox::Icon iconFor(ULONG style) {
  // Only the icon nibble counts: MB_WARNING | MB_OKCANCEL is 0x21, masked to 0x20, which gives
  // Warning; a value matching no case shows no icon.
  switch (style & 0x00F0) {
    case MB_ERROR: return QMessageBox::Critical;
    case MB_WARNING: return QMessageBox::Warning;
    case MB_QUERY: return QMessageBox::Question;
    case MB_INFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

void PmSetMessageBoxHook(MessageBoxHook hook) { g_hook = std::move(hook); }
void PmSetMessageBoxWatch(MessageBoxWatch watch) { g_watch = std::move(watch); }

namespace {
ULONG askBox(HWND hwndOwner, std::string_view text, std::string_view caption, ULONG flStyle);
}

ULONG WinMessageBox(HWND, HWND hwndOwner, std::string_view text, std::string_view caption, ULONG,
                    ULONG flStyle) {
  // The watch runs after askBox, so it hears the hook's answer, a person's, or MBID_ERROR.
  ULONG answer = askBox(hwndOwner, text, caption, flStyle);
  if (g_watch) g_watch(std::string(text), flStyle, answer);
  return answer;
}

// Widgets that belong to a handle are found through the window layer.
QWidget *PmTopWidgetOf(HWND hwnd);

namespace {

// What the hook gets: the program's own bytes, or the translation in the
// files' code page.
std::string shownBytes(std::string_view given, const QString &shown) {
  // The original bytes pass through unless translation changed the text; only then is the
  // translation re-encoded into the files' code page.
  return PmTranslating() && shown != fromPm(given) ? PmEncode(shown) : std::string(given);
}

ULONG askBox(HWND hwndOwner, std::string_view text, std::string_view caption, ULONG flStyle) {
  QString shownText = PmTranslate(fromPm(text)), shownCaption = PmTranslate(fromPm(caption));
  // The hook is tried before the qApp check, so boxes can be answered with no application running.
  if (g_hook)
    return g_hook(hwndOwner, shownBytes(text, shownText), shownBytes(caption, shownCaption), flStyle);
  if (!qApp) return MBID_ERROR;

  QMessageBox box(iconFor(flStyle), shownCaption, shownText, QMessageBox::NoButton, PmTopWidgetOf(hwndOwner));
  box.setWindowModality(Qt::ApplicationModal);
  struct Choice {
    QMessageBox::StandardButton button;
    ULONG id;
  };
  std::vector<Choice> choices;
  // The low nibble picks the buttons; MB_OK and any value with no case get a lone OK.
  switch (flStyle & 0x000F) {
    case MB_OKCANCEL: choices = {{QMessageBox::Ok, MBID_OK}, {QMessageBox::Cancel, MBID_CANCEL}}; break;
    case MB_YESNOCANCEL:
      choices = {{QMessageBox::Yes, MBID_YES}, {QMessageBox::No, MBID_NO}, {QMessageBox::Cancel, MBID_CANCEL}};
      break;
    case MB_YESNO: choices = {{QMessageBox::Yes, MBID_YES}, {QMessageBox::No, MBID_NO}}; break;
    default: choices = {{QMessageBox::Ok, MBID_OK}}; break;
  }
  for (const Choice &c : choices) box.addButton(c.button);
  // The first choice is the default and the last is the escape button, so Enter takes OK or Yes
  // and Escape takes Cancel, No or OK.
  box.setDefaultButton(choices.front().button);
  box.setEscapeButton(choices.back().button);
  box.exec();
  for (const Choice &c : choices)
    if (box.clickedButton() == box.button(c.button)) return c.id;
  // Reached when no listed button was clicked, as when the box is closed some other way; the
  // escape choice is given.
  return choices.back().id;
}

}  // namespace
