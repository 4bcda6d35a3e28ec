// Runs the program in-process on the offscreen platform, in a folder of its
// own, with message boxes answered and recorded instead of shown.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <deque>
#include <filesystem>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/qarn.h"
#include "pm/pm.h"

struct ShownBox {
  HWND owner;
  std::string text;
  std::string caption;
  ULONG style;
};

struct AskedChooser {
  PmChooser kind;
  std::string title;
  std::string startFolder;
};

constexpr ULONG kErrorStyle = MB_OK | MB_ERROR | MB_MOVEABLE;

// The command line `qarn args...` as the program reads it.
Options Parse(std::vector<std::string> args);

// The notebook's page ids in tab order.
std::vector<ULONG> NotebookPages();

// Files may not grow beyond `bytes` while it lives: a write past that fails
// as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

 private:
  rlimit old_{};
  void (*oldSignal_)(int);
};

class QarnTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program as `qarn args...` would, up to its main window.
  void Start(std::initializer_list<std::string> args);
  void Stop();  // what leaving the program does after the dialog loop
  // Starts on a CONFIG.SYS holding `config` (AUTOEXEC.BAT as it is, or none).
  void StartOn(const std::string &config);

  std::filesystem::path Path(const std::string &name) const { return dir / name; }
  void Write(const std::string &name, const std::string &bytes) const;
  // A copy of the sample drive: CONFIG.SYS, AUTOEXEC.BAT and the programs
  // and folders they name, on drive C: (this folder).
  void UseSamples() const;
  std::string Read(const std::string &name) const;

  // The text of any control of a page (field, label, button) by its id.
  std::string Field(HWND page, ULONG id) const;
  // The status line under the notebook.
  std::string Status() const { return Field(hMainDlg, 996); }
  void SetField(HWND page, ULONG id, const std::string &text) const;
  // Check boxes and radio buttons: their state, set by the program
  // (BM_SETCHECK), or clicked as by the mouse.
  bool Checked(HWND page, ULONG id) const;
  void SetCheck(HWND page, ULONG id, bool on) const;
  void Click(HWND page, ULONG id) const;
  bool Enabled(HWND page, ULONG id) const;
  // Presses the main window's Save.
  void MainSave() const;
  // The notebook page a page window stands on, brought to the top.
  void TurnTo(HWND page) const;
  // Types one character more than `limit` into the emptied field, which
  // must keep `limit` of them.
  void ExpectTypingStopsAt(HWND page, ULONG id, std::size_t limit, char c = '1') const;
  // The main window's Help with the page on top shows the page's panel,
  // which speaks of `mentions`.
  void ExpectHelpPanel(HWND page, ULONG panel, const std::string &mentions) const;

  std::filesystem::path dir;
  std::filesystem::path oldCwd;
  std::optional<std::string> oldConfigHome;
  std::vector<ShownBox> boxes;
  std::deque<ULONG> answers;  // questions (Yes/No, Yes/No/Cancel) take these in order, Yes when none is left; OK otherwise
  std::vector<AskedChooser> choosers;
  std::deque<std::string> chosen;  // file and folder choosers take these in order, cancelled when none is left
  bool started = false;
};

// The window on a copy of the sample drive, with the texts its start-up
// files began with.
class SamplesTest : public QarnTest {
 protected:
  void SetUp() override {
    QarnTest::SetUp();
    UseSamples();
    config = Read("CONFIG.SYS");
    autoexec = Read("AUTOEXEC.BAT");
  }
  void StartOnSamples() { Start({"CONFIG.SYS", "AUTOEXEC.BAT"}); }

  std::string config, autoexec;
};
