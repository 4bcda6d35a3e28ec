// File and folder choosers, and the hook that answers them when no person
// is there.
#include <QApplication>
#include <QFileDialog>

#include <utility>

#include "pm/internal.h"

QWidget *PmTopWidgetOf(HWND hwnd);

namespace {

ChooserHook g_hook;

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

void PmSetChooserHook(ChooserHook hook) { g_hook = std::move(hook); }

std::string PmChooseFile(HWND owner, std::string_view title, std::string_view startFolder,
                         std::string_view nameFilter) {
  if (g_hook) return g_hook(PmChooser::File, std::string(title), std::string(startFolder));
  if (!qApp) return {};
  QString filters = PmTranslate(QStringLiteral("All files (*)"));
  if (!nameFilter.empty()) filters = fromUtf8(nameFilter) + ";;" + filters;
  // Filters match without regard to case: OS/2 drives hold config.sys as
  // often as CONFIG.SYS.
  QString chosen = QFileDialog::getOpenFileName(PmTopWidgetOf(owner), PmTranslate(fromUtf8(title)), fromUtf8(startFolder), filters);
  return chosen.toStdString();
}

std::string PmChooseFolder(HWND owner, std::string_view title, std::string_view startFolder) {
  if (g_hook) return g_hook(PmChooser::Folder, std::string(title), std::string(startFolder));
  if (!qApp) return {};
  QString chosen = QFileDialog::getExistingDirectory(PmTopWidgetOf(owner), PmTranslate(fromUtf8(title)), fromUtf8(startFolder));
  return chosen.toStdString();
}
