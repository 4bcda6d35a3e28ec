// The user's language. The program's texts are English and are the keys of
// the catalogues (i18n/qarnwell_*.ts, built into the program): the forms
// ask through uic's translate calls, the layer through PmTranslate, so the
// pages keep their texts as they are.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>

#include "pm/internal.h"

namespace {

constexpr const char *kContext = "Qarnwell";

// Texts the program puts together from parts (a name, a number, another
// text): %1, %2 stand for the parts, which are translated in turn; the
// first pattern that matches the whole text is taken. In the first ones,
// %1 is a host file name, in the host's encoding (UTF-8) within the files'
// code page text, so it is shown as the host has it.
const char *const kNamePatterns[] = {
    QT_TRANSLATE_NOOP("Qarnwell", "Error writing the backup file %1."),
    QT_TRANSLATE_NOOP("Qarnwell",
                      "%1 has been changed outside Qarnwell since it was saved. Undo anyway, and lose that change?"),
    QT_TRANSLATE_NOOP("Qarnwell",
                      "%1 has been changed since the review was made; nothing was saved. The review shows it again "
                      "as it is now."),
    QT_TRANSLATE_NOOP("Qarnwell", "There is no CONFIG.SYS in %1."),
};
const char *const kPatterns[] = {
    // The boot check's summary closes the status line after a Save.
    QT_TRANSLATE_NOOP("Qarnwell", "%1. Check: %2"),
    QT_TRANSLATE_NOOP("Qarnwell", "Check: %1"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1 error, %2 warning"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1 error, %2 warnings"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1 errors, %2 warning"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1 errors, %2 warnings"),
    QT_TRANSLATE_NOOP("Qarnwell",
                      "Not checked: the names on drive %1:, which has no folder in the drive map (give one with "
                      "--drive %2:=FOLDER or in [DRIVES] of QARN.INI)."),
    QT_TRANSLATE_NOOP("Qarnwell", "Saved: %1; %2"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1. Not written: %2"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1. Not saved: %2"),
    QT_TRANSLATE_NOOP("Qarnwell", "Not saved: %1"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1 unchanged"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1, 1 line changed"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1, %2 lines changed"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1: %2 (its drive is not mapped)"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1: %2 (missing)"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1: %2 (larger than 64 MB: not read)"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1: %2 (cannot be read)"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1 Nothing was saved."),
    QT_TRANSLATE_NOOP("Qarnwell", "Unable to find %1! Continue??"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1 is not the HPFS driver HPFS.IFS. Write it as the IFS file all the same?"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1; the files are read in code page 850."),
    QT_TRANSLATE_NOOP("Qarnwell", "CODEPAGE=%1 in QARN.INI is not a code page that can be used here"),
    QT_TRANSLATE_NOOP("Qarnwell", "Version %1"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1: no change"),
    QT_TRANSLATE_NOOP("Qarnwell", "@@ near line %1 @@"),
    // The most general last: a list of texts, a text with its reason.
    QT_TRANSLATE_NOOP("Qarnwell", "%1; %2"),
    QT_TRANSLATE_NOOP("Qarnwell", "%1 (%2)"),
};

struct Pattern {
  const char *english;
  QRegularExpression match;
  bool hostName;  // %1 is a host file name
};

const std::vector<Pattern> &patterns() {
  static const std::vector<Pattern> list = [] {
    std::vector<Pattern> out;
    static const QRegularExpression placeholder("%[1-9]");
    auto add = [&out](const char *english, bool hostName) {
      QString source = QString::fromUtf8(english), expression = "^";
      qsizetype at = 0;
      for (const QRegularExpressionMatch &m : placeholder.globalMatch(source)) {
        expression += QRegularExpression::escape(source.mid(at, m.capturedStart() - at)) + "(.+?)";
        at = m.capturedEnd();
      }
      expression += QRegularExpression::escape(source.mid(at)) + "$";
      out.push_back({english, QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption), hostName});
    };
    for (const char *english : kNamePatterns) add(english, true);
    for (const char *english : kPatterns) add(english, false);
    return out;
  }();
  return list;
}

QString g_language;  // empty: the desktop's
bool g_loaded = false;
bool g_installed = false;  // a catalogue is in use

QTranslator &ours() {
  static QTranslator t;
  return t;
}

QTranslator &qts() {
  static QTranslator t;
  return t;
}

}  // namespace

void PmSetLanguage(std::string_view language) {
  g_language = QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size()));
  if (g_loaded) PmLoadLanguage();
}

void PmLoadLanguage() {
  if (!QCoreApplication::instance()) return;
  g_loaded = true;
  QCoreApplication::removeTranslator(&ours());
  QCoreApplication::removeTranslator(&qts());
  g_installed = false;
  QLocale locale = g_language.isEmpty() ? QLocale::system() : QLocale(g_language);
  // English is the catalogues' key: it needs none.
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
  if (ours().load(locale, "qarnwell", "_", ":/i18n")) g_installed = QCoreApplication::installTranslator(&ours());
  // Qt's own texts: the buttons of message boxes and dialogs.
  if (qts().load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qts());
}

bool PmTranslating() { return g_installed; }

QString PmTranslate(const QString &text) {
  if (text.isEmpty() || !QCoreApplication::instance()) return text;
  // Without a catalogue only a host name in the text can change (its bytes
  // are read again in the host's encoding); plain ASCII stays as it is.
  if (!g_installed && std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
    return text;
  // Each line on its own: a message may add a command or a name on a line of its own.
  if (text.contains('\n')) {
    QStringList lines = text.split('\n');
    for (QString &line : lines) line = PmTranslate(line);
    return lines.join('\n');
  }
  QByteArray key = text.toUtf8();
  QString found = QCoreApplication::translate(kContext, key.constData());
  if (found != text) return found;
  for (const Pattern &p : patterns()) {
    QRegularExpressionMatch m = p.match.match(text);
    if (!m.hasMatch()) continue;
    QString out = QCoreApplication::translate(kContext, p.english);
    // The name's bytes came through the code page; they are the host's.
    if (p.hostName) return out.arg(PmDecodeHost(PmEncode(m.captured(1))));
    // All parts at once, so that a part holding "%2" is left as it is.
    if (m.lastCapturedIndex() == 1) return out.arg(PmTranslate(m.captured(1)));
    return out.arg(PmTranslate(m.captured(1)), PmTranslate(m.captured(2)));
  }
  return text;
}
