// Our small window layer: the calls the program makes of its windowing
// system, under the names it was written for. Qt works underneath, in pm/*.cpp
// only; nothing here exposes a Qt type. A window is a plain handle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using ULONG = std::uint32_t;
using LONG = std::int32_t;
using USHORT = std::uint16_t;
using SHORT = std::int16_t;
using BOOL = std::uint32_t;
using APIRET = std::uint32_t;
using HWND = std::uint32_t;
using HAB = std::uint32_t;
using HMQ = std::uint32_t;
using HMODULE = std::uint32_t;
using HPOINTER = std::uint32_t;
using HSWITCH = std::uint32_t;
using HINI = std::uint32_t;
using PID = std::uint32_t;
using TID = std::uint32_t;
using MPARAM = std::uintptr_t;
using MRESULT = std::uintptr_t;
using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Message parameters and results.
constexpr MPARAM MPFROMSHORT(USHORT s) { return s; }
constexpr MPARAM MPFROMLONG(ULONG l) { return l; }
constexpr MPARAM MPFROM2SHORT(USHORT lo, USHORT hi) { return static_cast<MPARAM>(lo) | (static_cast<MPARAM>(hi) << 16); }
constexpr USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(mp & 0xFFFF); }
constexpr USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>((mp >> 16) & 0xFFFF); }
constexpr ULONG LONGFROMMP(MPARAM mp) { return static_cast<ULONG>(mp); }
constexpr MRESULT MRFROMLONG(ULONG l) { return l; }
constexpr ULONG LONGFROMMR(MRESULT mr) { return static_cast<ULONG>(mr); }
inline MPARAM MPFROMP(const void *p) { return reinterpret_cast<MPARAM>(p); }
template <typename T> T *PVOIDFROMMP(MPARAM mp) { return reinterpret_cast<T *>(mp); }

// Windows.
constexpr HWND HWND_DESKTOP = 1;
constexpr HWND HWND_TOP = 3;

// Messages.
constexpr ULONG WM_NULL = 0x00;
constexpr ULONG WM_DESTROY = 0x02;
constexpr ULONG WM_COMMAND = 0x20;
constexpr ULONG WM_HELP = 0x22;
constexpr ULONG WM_CLOSE = 0x29;
constexpr ULONG WM_CONTROL = 0x30;
constexpr ULONG WM_INITDLG = 0x3B;
constexpr ULONG WM_USER = 0x1000;

// Command sources (second parameter of WM_COMMAND and WM_HELP).
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_OTHER = 0;
constexpr USHORT CMDSRC_MENU = 2;

constexpr USHORT DID_OK = 1;
constexpr USHORT DID_CANCEL = 2;
constexpr ULONG DID_ERROR = 0xFFFF;

// Buttons: notification codes and messages.
constexpr USHORT BN_CLICKED = 1;
constexpr ULONG BM_QUERYCHECK = 0x0124;
constexpr ULONG BM_SETCHECK = 0x0125;
constexpr ULONG BM_CLICK = 0x0120;

// Entry fields.
constexpr ULONG EM_QUERYTEXTLIMIT = 0x0142;
constexpr ULONG EM_SETTEXTLIMIT = 0x0143;

// Notebook messages and attributes.
constexpr ULONG BKM_INSERTPAGE = 0x0355;
constexpr ULONG BKM_QUERYPAGECOUNT = 0x0356;
constexpr ULONG BKM_QUERYPAGEID = 0x0357;
constexpr ULONG BKM_QUERYPAGEWINDOWHWND = 0x035A;
constexpr ULONG BKM_QUERYTABTEXT = 0x035C;
constexpr ULONG BKM_SETDIMENSIONS = 0x035E;
constexpr ULONG BKM_SETNOTEBOOKCOLORS = 0x035F;
constexpr ULONG BKM_SETPAGEWINDOWHWND = 0x0360;
constexpr ULONG BKM_SETTABTEXT = 0x0362;
constexpr ULONG BKM_TURNTOPAGE = 0x0363;

constexpr USHORT BKA_MAJOR = 0x0040;
constexpr USHORT BKA_AUTOPAGESIZE = 0x0100;
constexpr USHORT BKA_FIRST = 0x0004;
constexpr USHORT BKA_LAST = 0x0002;
constexpr USHORT BKA_NEXT = 0x0008;
constexpr USHORT BKA_PREV = 0x0010;
constexpr USHORT BKA_TOP = 0x0020;
constexpr USHORT BKA_MAJORTAB = 0x0001;
constexpr ULONG BKA_BACKGROUNDPAGECOLORINDEX = 0x0001;
constexpr ULONG BKA_BACKGROUNDMAJORCOLORINDEX = 0x0003;

struct BOOKTEXT {
  char *pString;
  ULONG textLen;
};

// Colour indices.
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_PALEGRAY = 15;

// Message boxes.
constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_YESNOCANCEL = 0x0003;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_QUERY = 0x0010;
constexpr ULONG MB_WARNING = 0x0020;
constexpr ULONG MB_INFORMATION = 0x0030;
constexpr ULONG MB_ERROR = 0x0040;
constexpr ULONG MB_MOVEABLE = 0x4000;
constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_ERROR = 0xFFFF;

// System values and window positions.
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;

struct RECTL {
  LONG xLeft, yBottom, xRight, yTop;
};

// Window list.
constexpr USHORT SWL_VISIBLE = 0x0004;
constexpr USHORT SWL_JUMPABLE = 0x0002;
constexpr std::size_t MAXNAMEL = 60;
struct SWCNTRL {
  HWND hwnd;
  HWND hwndIcon;
  ULONG hprog;
  PID idProcess;
  ULONG idSession;
  ULONG uchVisibility;
  ULONG fbJump;
  char szSwtitle[MAXNAMEL + 4];
  ULONG bProgType;
};

// Help manager.
constexpr ULONG HM_DISPLAY_HELP = 0x0222;
constexpr ULONG HM_RESOURCEID = 0;
struct HELPINIT {
  ULONG cb;
  ULONG ulReturnCode;
  const char *pszTutorialName;
  ULONG phtHelpTable;  // 0xFFFF0000 | resource id of a help table in our resources
  HMODULE hmodHelpTableModule;
  HMODULE hmodAccelActionBarModule;
  ULONG idAccelTable;
  ULONG idActionBar;
  const char *pszHelpWindowTitle;
  ULONG fShowPanelId;
  const char *pszHelpLibraryName;
};

// Sessions.
struct STARTDATA {
  USHORT Length;
  USHORT Related;
  USHORT FgBg;
  USHORT TraceOpt;
  const char *PgmTitle;
  const char *PgmName;
  const char *PgmInputs;
  const char *TermQ;
  const char *Environment;
  USHORT InheritOpt;
  USHORT SessionType;
  const char *IconFile;
  ULONG PgmHandle;
  USHORT PgmControl;
  USHORT InitXPos, InitYPos, InitXSize, InitYSize;
  USHORT Reserved;
  char *ObjectBuffer;
  ULONG ObjectBuffLen;
};
constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_INVALID_LEVEL = 124;
constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
constexpr APIRET ERROR_SMG_START_IN_BACKGROUND = 457;

// Anchor block and message queue. WinInitialize gives 0 when no display
// can be opened.
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

// Dialogs from our templates (res/*.ui). Loading sends WM_INITDLG with
// pCreateParams as its second parameter.
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                void *pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Windows.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The message reaches the window once the program waits for input again.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
ULONG WinQueryWindowUShortId(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL enable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinSetWindowText(HWND hwnd, std::string_view text);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, char *pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, std::string_view text);
// Copies at most cchBufferMax - 1 characters and a terminator; gives the length.
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, char *pchBuffer);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinEnableControl(HWND hwndDlg, ULONG id, BOOL enable);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinQueryWindowRect(HWND hwnd, RECTL *prcl);
// Positions count from the bottom-left corner of the screen.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, LONG *x, LONG *y, LONG *cx, LONG *cy);
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
BOOL WinQueryWindowProcess(HWND hwnd, PID *ppid, TID *ptid);
// The control that has the keyboard focus (a notebook for its tabs); 0 when none of ours.
HWND WinQueryFocus(HWND hwndDesktop);

// The program's icon (pointer resource 1).
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);

// The window list: a task-bar entry with the window's title and icon.
HSWITCH WinAddSwitchEntry(const SWCNTRL *pswctl);
BOOL WinQuerySwitchEntry(HSWITCH hswitch, SWCNTRL *pswctl);

// A modal message box; gives the id of the pressed button (Escape gives
// the last: Cancel, No or OK).
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, std::string_view text, std::string_view caption,
                    ULONG idWindow, ULONG flStyle);

// Profiles: plain INI files. PrfOpenProfile gives 0 when the file cannot be
// read (or, when it does not exist yet, cannot be created); a profile that
// can only be read opens, and writing to it fails. Writing refuses texts
// with a line break, Ctrl-Z or NUL.
HINI PrfOpenProfile(HAB hab, std::string_view filename);
BOOL PrfCloseProfile(HINI hini);
// Copies at most cchBufferMax - 1 characters; gives the length with the terminator.
ULONG PrfQueryProfileString(HINI hini, std::string_view app, std::string_view key,
                            std::string_view defaultValue, char *pBuffer, ULONG cchBufferMax);
BOOL PrfWriteProfileString(HINI hini, std::string_view app, std::string_view key,
                           std::string_view value);

// Help.
HWND WinCreateHelpInstance(HAB hab, HELPINIT *phinitHMInitStructure);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);

// Files: whether a path (an OS/2 name or a host path) names something that
// exists, file or directory. NO_ERROR when it does.
constexpr ULONG FIL_STANDARD = 1;
struct FILESTATUS3 {
  USHORT fdateCreation, ftimeCreation, fdateLastAccess, ftimeLastAccess, fdateLastWrite, ftimeLastWrite;
  ULONG cbFile;
  ULONG cbFileAlloc;
  USHORT attrFile;
};
constexpr USHORT FILE_DIRECTORY = 0x0010;
APIRET DosQueryPathInfo(std::string_view pszPathName, ULONG ulInfoLevel, void *pInfoBuf, ULONG cbInfoBuf);

// Starts a command line as a program of its own, without a shell: the line
// is split into words as a shell would split them. NO_ERROR when it started.
APIRET PmStartCommand(std::string_view commandLine);

// Sessions: "E.EXE" is the user's text editor on this host.
APIRET DosStartSession(const STARTDATA *psd, ULONG *pidSession, PID *ppid);

// The code page of the start-up files (850 unless set): texts pass between
// the files and the screen through it. FALSE for a code page this host
// cannot convert, or one that is not one byte a character.
BOOL PmSetCodePage(ULONG codePage);
ULONG PmQueryCodePage();
// A window whose text is host file names (an entry field for one, the
// status line): its text is in the host's encoding, UTF-8, whatever the
// files' code page. A byte that is not UTF-8 still comes back as it was.
BOOL PmSetHostText(HWND hwnd);
// The language the forms and the layer's texts are shown in: "de", "en"...
// Empty (the default) takes the desktop's (its locale). The English texts
// are the catalogues' keys; a language without a catalogue shows them.
// Takes effect at WinInitialize, or at once when that has run (windows
// loaded afterwards speak it).
void PmSetLanguage(std::string_view language);

// The review of a Save: what it would write, a line of the window each.
struct ReviewLine {
  enum Kind { Heading, Note, Error, Warning, Hunk, Same, Removed, Added } kind;
  std::string text;  // Heading, Error, Warning: UTF-8; the others: the files' code page
};
// Shows the review modal to `owner`, with "Save these changes" and "Close":
// MBID_YES to save, MBID_NO to close.
ULONG PmShowReview(HWND owner, std::string_view title, const std::vector<ReviewLine> &lines);
// With a hook set, a review is answered by it and none appears; it is
// given the review's text as shown (UTF-8, a line each).
using ReviewHook = std::function<ULONG(const std::string &title, const std::string &text)>;
void PmSetReviewHook(ReviewHook hook);
// Presses `key` ("Return", "Escape") in the next review window once it
// stands, as a person would, after saving a picture of it to `pngPath`
// when one is given; its focused control's accessible name is then kept
// for PmReviewFocusName.
void PmPressKeyInNextReview(std::string_view key, std::string_view pngPath = {});
std::string PmReviewFocusName();
// Whether the user changed a setting (an entry field, check box or radio
// button) in the window since the program last showed it; the title bar
// shows the mark while so. Unmodified takes what the controls show now as
// shown.
BOOL PmIsWindowModified(HWND hwnd);
BOOL PmSetWindowUnmodified(HWND hwnd);

// Driving the program without a person: tests and acceptance runs.
// With a hook set, message boxes are answered by it and none appears.
// The functions that press, type, paste and grab are in the qarn_pm_drive
// library (pm/drive.cpp), which the program itself does not link.
using MessageBoxHook = std::function<ULONG(HWND owner, const std::string &text,
                                           const std::string &caption, ULONG style)>;
void PmSetMessageBoxHook(MessageBoxHook hook);
// With a watch set, it hears every message box once answered (by a person
// or the hook): what it said, its style and the answer.
using MessageBoxWatch = std::function<void(const std::string &text, ULONG style, ULONG answer)>;
void PmSetMessageBoxWatch(MessageBoxWatch watch);
// File and folder choosers, modal to `owner`'s window. Names are the
// host's (UTF-8). `nameFilter` is a filter as "CONFIG.SYS (CONFIG.SYS)",
// matched without regard to case; all files can be shown as well. "" when
// the user cancels.
std::string PmChooseFile(HWND owner, std::string_view title, std::string_view startFolder,
                         std::string_view nameFilter = {});
std::string PmChooseFolder(HWND owner, std::string_view title, std::string_view startFolder);
// With a hook set, the choosers are answered by it and none appears.
enum class PmChooser { File, Folder };
using ChooserHook =
    std::function<std::string(PmChooser kind, const std::string &title, const std::string &startFolder)>;
void PmSetChooserHook(ChooserHook hook);
// The panel the help window shows now, 0 when it is not open.
ULONG PmHelpPanelShown(HWND hwndHelpInstance);
std::string PmHelpPanelText(HWND hwndHelpInstance);
// The help window's contents list (the panels' titles), an entry chosen
// from it (once the window is open), and the window's title.
std::vector<std::string> PmHelpContents(HWND hwndHelpInstance);
BOOL PmHelpChooseContents(HWND hwndHelpInstance, std::size_t row);
std::string PmHelpWindowTitle(HWND hwndHelpInstance);
// A push button, check box or radio button pressed as by the mouse.
BOOL PmClickControl(HWND hwndDlg, ULONG id);
// A push button that offers a menu (its template's pmMenu) is not clicked
// by PmClickControl: one of its items is chosen as by the mouse, or its
// items are listed (UTF-8, "~" for the mnemonic, a line each).
BOOL PmChooseMenuItem(HWND hwndDlg, ULONG id, ULONG itemId);
std::string PmMenuItemsText(HWND hwndDlg, ULONG id);
// Characters typed into an entry field at the end of its text: bytes in
// the files' code page, or characters in UTF-8.
BOOL PmTypeText(HWND hwndDlg, ULONG id, std::string_view text);
BOOL PmTypeUnicode(HWND hwndDlg, ULONG id, std::string_view utf8);
// Text (UTF-8) put on the clipboard.
BOOL PmSetClipboardText(std::string_view utf8);
// The window manager's close (its close button, Alt+F4) for the control's window.
BOOL PmCloseWindow(HWND hwnd);
// Text (UTF-8) pasted from the clipboard at the end of an entry field.
BOOL PmPasteText(HWND hwndDlg, ULONG id, std::string_view utf8);
// What a control shows, in UTF-8.
std::string PmControlTextUnicode(HWND hwndDlg, ULONG id);
// A key pressed, as a key sequence's text ("Return", "F1", "Ctrl+Z",
// "Shift+Home", "Alt+S", "Ctrl+PgDown"): a control takes it itself (it gets
// the focus first); a window (or a help instance's window) gives it to the
// control with the focus in it. The window is shown and made active first,
// so shortcuts and mnemonics work.
BOOL PmPressKey(HWND hwnd, std::string_view key);
// Characters (UTF-8) typed into a control where its cursor stands.
BOOL PmTypeHere(HWND hwnd, std::string_view utf8);
// Opens the control's context menu and chooses the item with this text
// (without its mnemonic mark: "Undo", "Paste"); FALSE when it is not there
// or grey.
BOOL PmContextMenuAction(HWND hwnd, std::string_view action);
// The text the title bar of the control's window shows.
std::string PmWindowTitleShown(HWND hwnd);
// The name a screen reader announces for the control (UTF-8).
std::string PmAccessibleName(HWND hwnd);
// The controls Tab stops at, in order, from the window itself round to it
// again (a notebook stands for its tabs).
std::vector<HWND> PmTabOrder(HWND hwndDlg);
// Whether Tab stops at the control (for a notebook: at its tabs).
BOOL PmIsTabStop(HWND hwnd);
// Fusion with its light colours ("light"), or with dark ones ("dark"), as
// a desktop theme would set them.
BOOL PmSetTheme(std::string_view name);
// Saves a picture of the window; gives FALSE when it cannot.
BOOL PmGrabWindow(HWND hwnd, std::string_view pngPath);
// Runs pending window work (deferred deletions, layout) once.
void PmProcessEvents();

// The controls of a dialog that hold a setting (entry fields, check boxes,
// radio buttons), in the order of its form, as a person sees them: for
// showing the pages' settings without a display. Texts in UTF-8, without
// mnemonic marks.
enum class PmControlKind { EntryField, CheckBox, RadioButton };
struct PMCONTROLINFO {
  ULONG id = 0;
  PmControlKind kind = PmControlKind::EntryField;
  std::string label;  // the field's label (its buddy), a button's own text; "" when none
  std::string group;  // the title of the group box it stands in; "" when none
  std::string text;   // an entry field's text
  bool checked = false;
  bool enabled = true;
  char mnemonic = 0;  // the letter Alt takes to the control (upper case); 0 when none
};
std::vector<PMCONTROLINFO> PmQueryControls(HWND hwndDlg);
// The mnemonics a person can use in the window now: every marked letter
// of a button, group box or field label in view in the control's window.
struct PMMNEMONIC {
  char letter;       // upper case
  std::string text;  // the text that marks it, without the mark
};
std::vector<PMMNEMONIC> PmQueryMnemonics(HWND hwnd);
