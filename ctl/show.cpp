// qarnctl-show: what `qarnctl show` runs. Starts the window layer without a
// display, loads the main window with its pages as the program does (so
// each page's Init reads the files), and prints what every page shows.
// Usage: qarnctl-show [--json] [--page=NAME] [the command line of qarn]
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "app/qarn.h"
#include "ctl/json.h"
#include "store/codepage.h"
#include "store/qarnfunc.h"

namespace {

struct Page {
  std::string tab;
  std::vector<PMCONTROLINFO> controls;
};

// "Max. wait:" reads as "Max. wait".
std::string bareLabel(std::string label) {
  while (!label.empty() && (label.back() == ' ' || label.back() == ':')) label.pop_back();
  return label;
}

std::string tabText(ULONG pageId, const CodePageTable &cp) {
  char text[256] = "";
  BOOKTEXT bt{text, sizeof text};
  WinSendMsg(hNotebook, BKM_QUERYTABTEXT, MPFROMLONG(pageId), MPFROMP(&bt));
  std::string tab;
  for (const char *c = text; *c; ++c)
    if (*c != '~') tab += *c;
  return DecodeToUtf8(cp, tab);
}

std::vector<Page> readPages(const CodePageTable &cp) {
  std::vector<Page> pages;
  for (ULONG id = LONGFROMMR(WinSendMsg(hNotebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0))); id;
       id = LONGFROMMR(WinSendMsg(hNotebook, BKM_QUERYPAGEID, id, MPFROM2SHORT(BKA_NEXT, 0)))) {
    Page page;
    page.tab = tabText(id, cp);
    HWND window = static_cast<HWND>(WinSendMsg(hNotebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(id), 0));
    page.controls = PmQueryControls(window);
    for (PMCONTROLINFO &c : page.controls) {
      c.label = bareLabel(c.label);
      // A field without a label of its own is the page's one statement.
      if (c.label.empty()) c.label = page.tab;
    }
    if (!page.controls.empty()) pages.push_back(std::move(page));
  }
  return pages;
}

std::string asText(const std::vector<Page> &pages) {
  std::string out;
  for (const Page &page : pages) {
    if (!out.empty()) out += "\n";
    out += "[" + page.tab + "]\n";
    for (const PMCONTROLINFO &c : page.controls)
      out += c.label + ": " + (c.kind == PmControlKind::EntryField ? c.text : c.checked ? "on" : "off") + "\n";
  }
  return out;
}

const char *kindName(PmControlKind kind) {
  switch (kind) {
    case PmControlKind::EntryField: return "field";
    case PmControlKind::CheckBox: return "checkbox";
    case PmControlKind::RadioButton: return "radio";
  }
  return "";
}

std::string asJson(const std::vector<Page> &pages, const CodePageTable &cp) {
  // File names are host names, already UTF-8: the code page is for the files' contents.
  std::string out = "{\"config\": " + JsonString(szConfigFile) + ", \"autoexec\": " + JsonString(szAEFile) +
                    ", \"codepage\": " + std::to_string(cp.number) + ", \"pages\": [";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    out += p ? ",\n  " : "\n  ";
    out += "{\"page\": " + JsonString(pages[p].tab) + ", \"controls\": [";
    for (std::size_t i = 0; i < pages[p].controls.size(); ++i) {
      const PMCONTROLINFO &c = pages[p].controls[i];
      out += i ? ",\n    " : "\n    ";
      out += "{\"id\": " + std::to_string(c.id) + ", \"kind\": \"" + kindName(c.kind) +
             "\", \"label\": " + JsonString(c.label);
      if (!c.group.empty()) out += ", \"group\": " + JsonString(c.group);
      out += ", \"value\": ";
      out += c.kind == PmControlKind::EntryField ? JsonString(c.text) : c.checked ? "true" : "false";
      out += std::string(", \"enabled\": ") + (c.enabled ? "true" : "false") + "}";
    }
    out += "]}";
  }
  return out + "\n]}\n";
}

// Leaves without ending the windows: ending the User settings page would
// write the profile, and showing writes nothing.
[[noreturn]] void leave(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

bool sameTab(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  bool json = false;
  std::optional<std::string> page;
  // Our own options first, then qarn's command line.
  while (argc > 1) {
    std::string_view a = argv[1];
    if (a == "--json")
      json = true;
    else if (a.rfind("--page=", 0) == 0)
      page = std::string(a.substr(7));
    else
      break;
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  Options options = ParseArgs(argc, argv);
  if (!options.error.empty() || options.help || options.version) {
    std::fprintf(stderr, "qarnctl-show: %s\nUsage: qarnctl-show [--json] [--drive X:=FOLDER]... [--codepage N] "
                 "[--] [CONFIG.SYS [AUTOEXEC.BAT]]\n",
                 options.error.empty() ? "runs for qarnctl show" : options.error.c_str());
    return 2;
  }
  LocateFiles(options);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt's remarks about this host (no XDG_RUNTIME_DIR...) are no concern of a script.
  setenv("QT_LOGGING_RULES", "default.warning=false", 0);

  // A page that had something to tell would say it in a message box; here
  // it goes to standard error, and a question is answered No.
  std::vector<std::string> told;
  PmSetMessageBoxHook([&told](HWND, const std::string &text, const std::string &caption, ULONG style) {
    told.push_back(caption + ": " + text);
    return (style & 0x000F) == MB_YESNO ? MBID_NO : MBID_OK;
  });
  PmSetLanguage("en");  // scripts read the labels as the pages' own
  hab = WinInitialize(0);
  if (!hab) {
    std::fputs("qarnctl: the window layer could not start on the offscreen platform\n", stderr);
    return 1;
  }
  hmQ = WinCreateMsgQueue(hab, 0);
  hMainDlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, MainDlgProc, 0, 1, nullptr);
  if (!hMainDlg) {
    std::fputs("qarnctl: the main window could not be loaded\n", stderr);
    leave(1);
  }

  std::optional<CodePageTable> cp = LoadCodePage(PmQueryCodePage());
  if (!cp) leave(1);
  std::vector<Page> pages = readPages(*cp);
  if (page) {
    std::string names;
    std::vector<Page> one;
    for (Page &p : pages) {
      names += (names.empty() ? "" : ", ") + p.tab;
      if (sameTab(p.tab, *page)) one.push_back(std::move(p));
    }
    if (one.empty()) {
      std::string message = "there is no page " + *page + "; the pages are: " + names;
      std::fprintf(stderr, "qarnctl: %s\n", message.c_str());
      if (json) std::printf("{\"error\": %s}\n", JsonString(message).c_str());
      leave(2);
    }
    pages = std::move(one);
  }
  std::string out = json ? asJson(pages, *cp) : asText(pages);
  std::fwrite(out.data(), 1, out.size(), stdout);

  int status = 0;
  for (const std::string &t : told) std::fprintf(stderr, "qarnctl: %s\n", DecodeToUtf8(*cp, t).c_str());
  // The pages show defaults for what they cannot read; say that they could not.
  for (const char *file : {szConfigFile, szAEFile}) {
    if (!ReadFileBytes(file)) {
      std::fprintf(stderr, "qarnctl: %s: Error opening file for reading.\n", file);
      status = 2;
    }
  }
  leave(status);
}
