// The help manager: a help library of numbered panels shown in a help window.
//
// A library is a text file. A panel begins with a line ":panel N TITLE" and
// runs to the next such line; a blank line ends a paragraph, a line beginning
// "- " is a list item, and lines beginning '#' are comments.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include <map>
#include <memory>

#include "host/hostpath.h"
#include "pm/internal.h"
#include "res/helptable.h"

namespace {

// The help window closes on Escape, as a dialog does.
class HelpWindow : public QWidget {
 protected:
  void keyPressEvent(QKeyEvent *e) override {
    if (e->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(e);
  }
};

struct Panel {
  QString title;
  QString html;
};

struct HelpInstance {
  std::map<ULONG, Panel> panels;
  const HelpTableRow *table = nullptr;
  std::size_t tableRows = 0;
  QString title;
  std::unique_ptr<QWidget> window;
  QTextBrowser *browser = nullptr;
  ULONG shown = 0;
  HWND app = 0;
};

std::map<HWND, HelpInstance> g_help;

QString findLibrary(const char *name) {
  QString given = QString::fromLocal8Bit(name);
  if (given.contains('/') || given.contains('\\')) {
    auto host = HostPath(name);
    return host ? QString::fromStdString(host->string()) : QString();
  }
  // Beside the program, or in the data folder of an installed one.
  const QString bin = QCoreApplication::applicationDirPath();
  const QStringList dirs = {bin, QDir(bin).filePath("../share/qarnwell")};
  for (const QString &dir : dirs) {
    if (dir.isEmpty()) continue;
    QString path = QDir(dir).filePath(given);
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

QString renderBody(const QStringList &lines) {
  QString html;
  QString para;
  bool inList = false;
  auto flushPara = [&] {
    if (!para.isEmpty()) html += "<p>" + para.toHtmlEscaped() + "</p>";
    para.clear();
  };
  auto closeList = [&] {
    if (inList) html += "</ul>";
    inList = false;
  };
  for (const QString &raw : lines) {
    QString line = raw.trimmed();
    if (line.isEmpty()) {
      flushPara();
      closeList();
    } else if (line.startsWith("- ")) {
      flushPara();
      if (!inList) html += "<ul>";
      inList = true;
      html += "<li>" + line.mid(2).toHtmlEscaped() + "</li>";
    } else if (inList && (raw.startsWith("  ") || raw.startsWith('\t'))) {
      // A continued list item.
      html.chop(5);
      html += " " + line.toHtmlEscaped() + "</li>";
    } else {
      closeList();
      para += para.isEmpty() ? line : " " + line;
    }
  }
  flushPara();
  closeList();
  return html;
}

bool loadLibrary(const QString &path, std::map<ULONG, Panel> &panels) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
  ULONG current = 0;
  QStringList body;
  auto finish = [&] {
    if (current) panels[current].html = renderBody(body);
    body.clear();
  };
  for (const QString &line : lines) {
    if (line.startsWith('#')) continue;
    if (line.startsWith(":panel ")) {
      finish();
      QString rest = line.mid(7).trimmed();
      qsizetype space = rest.indexOf(' ');
      bool ok = false;
      current = rest.left(space < 0 ? rest.size() : space).toUInt(&ok);
      if (!ok) current = 0;
      if (current) panels[current].title = space < 0 ? QString() : rest.mid(space + 1).trimmed();
      continue;
    }
    body << line;
  }
  finish();
  return !panels.empty();
}

void showPanel(HelpInstance &hi, ULONG id) {
  const Panel &p = hi.panels.at(id);
  if (!hi.window) {
    hi.window = std::make_unique<HelpWindow>();
    hi.window->setWindowTitle(hi.title);
    hi.window->resize(520, 420);
    auto *lay = new QVBoxLayout(hi.window.get());
    hi.browser = new QTextBrowser;
    lay->addWidget(hi.browser);

  }
  hi.browser->setHtml("<h2>" + p.title.toHtmlEscaped() + "</h2>" + p.html);
  hi.shown = id;
  hi.window->show();
  if (QGuiApplication::platformName() != "offscreen") hi.window->raise();  // offscreen cannot, and says so
}

}  // namespace

bool PmIsHelpInstance(HWND hwnd) { return g_help.count(hwnd) != 0; }

MRESULT PmHelpMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) {
  auto it = g_help.find(hwnd);
  if (it == g_help.end() || msg != HM_DISPLAY_HELP) return 0;
  ULONG id = SHORT1FROMMP(mp1);
  if (!it->second.panels.count(id)) return 1;  // no such panel
  showPanel(it->second, id);
  return 0;
}

HWND WinCreateHelpInstance(HAB hab, HELPINIT *init) {
  if (!hab || !init || !init->pszHelpLibraryName || !qApp) return 0;
  HelpInstance hi;
  if ((init->phtHelpTable & 0xFFFF0000u) == 0xFFFF0000u) {
    hi.table = QarnHelpTable(init->phtHelpTable & 0xFFFFu, &hi.tableRows);
    if (!hi.table) return 0;
  }
  QString path = findLibrary(init->pszHelpLibraryName);
  if (path.isEmpty() || !loadLibrary(path, hi.panels)) {
    init->ulReturnCode = 1;
    return 0;
  }
  hi.title = PmTranslate(QString::fromLatin1(init->pszHelpWindowTitle ? init->pszHelpWindowTitle : ""));
  HWND h = PmNewHandle();
  g_help.emplace(h, std::move(hi));
  return h;
}

BOOL WinDestroyHelpInstance(HWND hwnd) { return g_help.erase(hwnd) ? TRUE : FALSE; }

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
  auto it = g_help.find(hwndHelpInstance);
  if (it == g_help.end()) return FALSE;
  it->second.app = hwndApp;
  return TRUE;
}

ULONG PmHelpPanelShown(HWND hwnd) {
  auto it = g_help.find(hwnd);
  if (it == g_help.end() || !it->second.window || !it->second.window->isVisible()) return 0;
  return it->second.shown;
}

QWidget *PmHelpWindow(HWND hwnd) {
  auto it = g_help.find(hwnd);
  return it == g_help.end() ? nullptr : it->second.window.get();
}

std::string PmHelpPanelText(HWND hwnd) {
  auto it = g_help.find(hwnd);
  if (it == g_help.end() || !it->second.browser) return {};
  return it->second.browser->toPlainText().toStdString();
}
