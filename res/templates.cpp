/*
 * Builds the program's forms from uic-generated Ui classes into a widget the caller supplies,
 * chosen by dialog id 1 to 12, and maps icon resource 1 to its Qt resource path; other ids give
 * false or nullptr.
 */
#include "res/templates.h"

#include <QWidget>

#include "ui_about.h"
#include "ui_dos.h"
#include "ui_fat.h"
#include "ui_hpfs.h"
#include "ui_paths.h"
#include "ui_qarn.h"
#include "ui_shell.h"
#include "ui_startup.h"
#include "ui_swapfile.h"
#include "ui_system.h"
#include "ui_tasking.h"
#include "ui_user.h"

// Dialog ids are the forms' resource numbers.
bool QarnBuildDialog(unsigned id, QWidget *form) {
  // Each Ui object is a temporary: setupUi parents the new widgets to form, so they outlive it,
  // reachable only through form's children.
  switch (id) {
    case 1: Ui::MainDialog().setupUi(form); return true;
    case 2: Ui::FATPageForm().setupUi(form); return true;
    case 3: Ui::StartupPageForm().setupUi(form); return true;
    case 4: Ui::SwapFilePageForm().setupUi(form); return true;
    case 5: Ui::ShellPageForm().setupUi(form); return true;
    case 6: Ui::PathsPage().setupUi(form); return true;
    case 7: Ui::SystemPageForm().setupUi(form); return true;
    case 8: Ui::TaskingPageForm().setupUi(form); return true;
    case 9: Ui::DOSPageForm().setupUi(form); return true;
    case 10: Ui::HPFSPageForm().setupUi(form); return true;
    case 11: Ui::UserPage().setupUi(form); return true;
    case 12: Ui::AboutPage().setupUi(form); return true;
    default: return false;
  }
}

const char *QarnPointerResource(unsigned id) { return id == 1 ? ":/res/qarn.svg" : nullptr; }
