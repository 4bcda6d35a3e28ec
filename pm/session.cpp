// Starting programs in sessions of their own. On this host "E.EXE", the
// system editor, is the user's text editor: $VISUAL, else $EDITOR in a
// terminal, else the desktop's default application for the file. Programs are
// started directly with the file as one argument, never through a shell.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <strings.h>

#include "host/hostpath.h"
#include "pm/internal.h"

namespace {

// The words of an editor setting; none for a setting of blanks alone,
// which is no setting at all.
QStringList settingWords(const char *name) {
  const char *value = std::getenv(name);
  if (!value) return {};
  QStringList words = QProcess::splitCommand(QString::fromLocal8Bit(value));
  words.removeAll(QString());
  return words;
}

QStringList editorCommand() {
  if (QStringList visual = settingWords("VISUAL"); !visual.isEmpty()) return visual;
  if (QStringList editor = settingWords("EDITOR"); !editor.isEmpty()) {
    for (const char *term : {"x-terminal-emulator", "xterm"}) {
      QString found = QStandardPaths::findExecutable(term);
      if (!found.isEmpty()) return QStringList{found, "-e"} + editor;
    }
  }
  return {"xdg-open"};
}

}  // namespace

APIRET DosStartSession(const STARTDATA *psd, ULONG *pidSession, PID *ppid) {
  if (!psd || !psd->PgmName || !*psd->PgmName) return ERROR_FILE_NOT_FOUND;
  QStringList command;
  QString input = QString::fromLocal8Bit(psd->PgmInputs ? psd->PgmInputs : "");
  if (strcasecmp(psd->PgmName, "E.EXE") == 0) {
    command = editorCommand();
    if (!input.isEmpty()) {
      auto host = HostPath(psd->PgmInputs);
      if (!host) return ERROR_PATH_NOT_FOUND;
      // An absolute name, so that "-v" or "+cmd" can never read as an option.
      std::error_code ec;
      std::filesystem::path file = std::filesystem::absolute(*host, ec);
      if (ec) return ERROR_PATH_NOT_FOUND;
      command << QString::fromStdString(file.string());
    }
  } else {
    auto host = HostPath(psd->PgmName);
    if (!host) return ERROR_PATH_NOT_FOUND;
    command << QString::fromStdString(host->string());
    if (!input.isEmpty()) command << input;
  }
  if (command.isEmpty() || command.front().isEmpty()) return ERROR_FILE_NOT_FOUND;
  QString program = command.takeFirst();
  qint64 pid = 0;
  if (!QProcess::startDetached(program, command, QString(), &pid)) return ERROR_FILE_NOT_FOUND;
  if (pidSession) *pidSession = static_cast<ULONG>(pid);
  if (ppid) *ppid = static_cast<PID>(pid);
  return NO_ERROR;
}

namespace {

// Words as a POSIX shell splits them: blanks separate words; single quotes
// keep everything, double quotes keep all but \" and \\; a backslash keeps
// the next character. Nothing is expanded. False for an unclosed quote.
bool splitWords(std::string_view line, QStringList &words) {
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words << QString::fromLocal8Bit(word.data(), static_cast<qsizetype>(word.size()));
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      if (++i < line.size()) word += line[i];
    } else if (c == '\'') {
      std::size_t end = line.find('\'', i + 1);
      if (end == std::string_view::npos) return false;
      word += line.substr(i + 1, end - i - 1);
      i = end;
    } else if (c == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
        word += line[i];
      }
      if (i >= line.size()) return false;
    } else {
      word += c;
    }
  }
  if (inWord) words << QString::fromLocal8Bit(word.data(), static_cast<qsizetype>(word.size()));
  return true;
}

}  // namespace

APIRET PmStartCommand(std::string_view commandLine) {
  QStringList words;
  if (!splitWords(commandLine, words) || words.isEmpty()) return ERROR_FILE_NOT_FOUND;
  QString program = words.takeFirst();
  return QProcess::startDetached(program, words) ? NO_ERROR : ERROR_FILE_NOT_FOUND;
}
