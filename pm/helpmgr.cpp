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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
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
  // The window is owned by its HelpInstance and is not set to delete on close. close() therefore
  // only hides it, and showPanel can show it again.
  void keyPressEvent(QKeyEvent *e) override {
    if (e->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(e);
  }
};

struct Panel {
  QString title;
  QString html;
};

// One per help handle. The map orders panels by number, which is also the order of the contents
// list. Window, browser and contents exist only once a panel has been shown, and shown is the
// panel shown last.
struct HelpInstance {
  std::map<ULONG, Panel> panels;
  const HelpTableRow *table = nullptr;
  std::size_t tableRows = 0;
  QString title;
  std::unique_ptr<QWidget> window;
  QTextBrowser *browser = nullptr;
  QListWidget *contents = nullptr;  // every panel, by title
  ULONG shown = 0;
  HWND app = 0;
};

// std::map keeps each instance at one address while others are added and erased, which the
// pointers captured in buildWindow need.
std::map<HWND, HelpInstance> g_help;

// A name with a slash or backslash is a path, mapped through HostPath. A bare name is looked for
// beside the program, then in the share folder above it. Empty when nothing is found.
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

// Example: the lines "Intro", "text", "", "- one" and "  more" give "<p>Intro text</p><ul><li>one
// more</li></ul>". An unindented line after a list closes the list and starts a paragraph.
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
    // Lines are matched trimmed, but a continuation is judged by the raw line's indentation.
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

// Three kinds of line are dropped: lines before the first panel, lines of a panel whose number is
// 0 or not a number, and lines beginning '#' anywhere. A number given twice keeps the later title
// and body. True only when some panel was read.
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
      // ":panel 12 Saving files" gives panel 12 titled "Saving files"; ":panel 7" gives panel 7
      // with no title.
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

void showPanel(HelpInstance &hi, ULONG id);

// Beside the program's window, as high as it is, on the side with room;
// narrower when neither side has room for its width, over the window's
// edge only when even that does not fit.
void placeBeside(QWidget *help, HWND app) {
  // Nothing moves when the program's window is missing or hidden.
  QWidget *main = PmTopWidgetOf(app);
  if (!main || !main->isVisible()) return;
  const QRect m = main->frameGeometry();
  const QRect room = main->screen() ? main->screen()->availableGeometry() : QRect();
  // The frame's width turns an outer width into the width resize() takes.
  const int frame = help->frameGeometry().width() - help->width();
  int width = help->frameGeometry().width();
  help->resize(help->width(), std::max(help->minimumSizeHint().height(), main->height()));
  if (!room.isValid()) {
    help->move(m.right() + 1, m.top());
    return;
  }
  const int right = room.right() - m.right(), left = m.left() - room.left();
  const int side = std::max(right, left);
  constexpr int kNarrowest = 360;
  // Example: on a screen from x 0 to 1919 with the window at 600 to 1399, right is 520, left is
  // 600 and side is 600. A 620-wide help window narrows to 600 and, with 520 too little on the
  // right, goes to x 0. A side under 360 keeps the width, and the window lands against the
  // screen's right edge.
  if (width > side && side >= kNarrowest) {
    width = side;
    help->resize(width - frame, help->height());
  }
  int x = right >= width ? m.right() + 1 : left >= width ? m.left() - width : room.right() + 1 - width;
  help->move(x, m.top());
}

void buildWindow(HelpInstance &hi) {
  hi.window = std::make_unique<HelpWindow>();
  hi.window->resize(620, 440);
  auto *lay = new QHBoxLayout(hi.window.get());
  hi.contents = new QListWidget;
  hi.contents->setAccessibleName("Contents");
  for (const auto &[panel, p] : hi.panels) {
    // Each row stores its panel number in UserRole and shows that number when the panel has no
    // title.
    auto *item = new QListWidgetItem(p.title.isEmpty() ? QString::number(panel) : p.title, hi.contents);
    item->setData(Qt::UserRole, static_cast<uint>(panel));
  }
  // The list is no wider than its widest entry plus its frame and 8 pixels.
  hi.contents->setMaximumWidth(hi.contents->sizeHintForColumn(0) + 2 * hi.contents->frameWidth() + 8);
  hi.browser = new QTextBrowser;
  lay->addWidget(hi.contents);
  lay->addWidget(hi.browser, 1);
  // The lambdas hold the instance's address and use the window as their context, so they go when
  // the instance's window is destroyed.
  HelpInstance *instance = &hi;
  QObject::connect(hi.contents, &QListWidget::itemActivated, hi.window.get(), [instance](QListWidgetItem *item) {
    showPanel(*instance, item->data(Qt::UserRole).toUInt());
  });
  // Moving through the list shows each panel. The check against shown keeps showPanel's own
  // setCurrentRow from showing the panel twice.
  QObject::connect(hi.contents, &QListWidget::currentItemChanged, hi.window.get(),
                   [instance](QListWidgetItem *item) {
                     if (item && item->data(Qt::UserRole).toUInt() != instance->shown)
                       showPanel(*instance, item->data(Qt::UserRole).toUInt());
                   });
}

void showPanel(HelpInstance &hi, ULONG id) {
  // id must be one of the instance's panels, or at() throws std::out_of_range; PmHelpMessage
  // checks first.
  const Panel &p = hi.panels.at(id);
  if (!hi.window) buildWindow(hi);
  hi.browser->setHtml("<h2>" + p.title.toHtmlEscaped() + "</h2>" + p.html);
  hi.shown = id;
  // Titled with the panel, and the program it belongs to.
  hi.window->setWindowTitle(p.title.isEmpty() || p.title == hi.title ? hi.title : p.title + " - " + hi.title);
  // Selecting the row fires currentItemChanged, which does nothing because shown already equals
  // id.
  for (int row = 0; row < hi.contents->count(); ++row)
    if (hi.contents->item(row)->data(Qt::UserRole).toUInt() == id && hi.contents->currentRow() != row)
      hi.contents->setCurrentRow(row);
  // The window is placed only when it is hidden, so a help window the user moved stays where it
  // is.
  if (!hi.window->isVisible()) placeBeside(hi.window.get(), hi.app);
  hi.window->show();
  if (QGuiApplication::platformName() != "offscreen") hi.window->raise();  // offscreen cannot, and says so
}

}  // namespace

bool PmIsHelpInstance(HWND hwnd) { return g_help.count(hwnd) != 0; }

// Only HM_DISPLAY_HELP is answered, with its panel number in the low 16 bits of mp1. 1 means an
// unknown panel; 0 covers everything else, including an unknown handle or message.
MRESULT PmHelpMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) {
  auto it = g_help.find(hwnd);
  if (it == g_help.end() || msg != HM_DISPLAY_HELP) return 0;
  ULONG id = SHORT1FROMMP(mp1);
  if (!it->second.panels.count(id)) return 1;  // no such panel
  showPanel(it->second, id);
  return 0;
}

// Needs a hab, init, a library name and a running application. A help table value with all upper
// 16 bits set picks a built-in table by its low 16 bits. A missing table gives 0 with ulReturnCode
// untouched, while a library that is not found or has no panels sets it to 1.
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
  // A null title becomes empty before translation.
  hi.title = PmTranslate(QString::fromLatin1(init->pszHelpWindowTitle ? init->pszHelpWindowTitle : ""));
  HWND h = PmNewHandle();
  g_help.emplace(h, std::move(hi));
  return h;
}

// Erasing the instance destroys its window with it.
BOOL WinDestroyHelpInstance(HWND hwnd) { return g_help.erase(hwnd) ? TRUE : FALSE; }

// The application window is used only to place the help window, and it is not checked.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
  auto it = g_help.find(hwndHelpInstance);
  if (it == g_help.end()) return FALSE;
  it->second.app = hwndApp;
  return TRUE;
}

// 0 before any panel is shown and while the window is hidden.
ULONG PmHelpPanelShown(HWND hwnd) {
  auto it = g_help.find(hwnd);
  if (it == g_help.end() || !it->second.window || !it->second.window->isVisible()) return 0;
  return it->second.shown;
}

QWidget *PmHelpWindow(HWND hwnd) {
  auto it = g_help.find(hwnd);
  // Null until the instance first shows a panel.
  return it == g_help.end() ? nullptr : it->second.window.get();
}

std::string PmHelpPanelText(HWND hwnd) {
  auto it = g_help.find(hwnd);
  if (it == g_help.end() || !it->second.browser) return {};
  // The text of the panel shown last, heading included; empty before the first.
  return it->second.browser->toPlainText().toStdString();
}

std::vector<std::string> PmHelpContents(HWND hwnd) {
  std::vector<std::string> titles;
  auto it = g_help.find(hwnd);
  if (it == g_help.end()) return titles;
  // In panel-number order. An untitled panel gives an empty string, although the list shows its
  // number.
  for (const auto &[panel, p] : it->second.panels) titles.push_back(p.title.toStdString());
  return titles;
}

// FALSE before the window exists. setCurrentRow already shows a different panel through
// currentItemChanged, and the emitted itemActivated shows it again, as a person's activation does.
BOOL PmHelpChooseContents(HWND hwnd, std::size_t row) {
  auto it = g_help.find(hwnd);
  if (it == g_help.end() || !it->second.contents || row >= static_cast<std::size_t>(it->second.contents->count()))
    return FALSE;
  QListWidget *list = it->second.contents;
  list->setCurrentRow(static_cast<int>(row));
  emit list->itemActivated(list->item(static_cast<int>(row)));
  return TRUE;
}

std::string PmHelpWindowTitle(HWND hwnd) {
  auto it = g_help.find(hwnd);
  // Empty until the window is built.
  return it == g_help.end() || !it->second.window ? std::string() : it->second.window->windowTitle().toStdString();
}
