#include "res/templates.h"

#include <QWidget>

#include "ui_about.h"
#include "ui_paths.h"
#include "ui_qarn.h"
#include "ui_user.h"

bool QarnBuildDialog(unsigned id, QWidget *form) {
  switch (id) {
    case 1: Ui::MainDialog().setupUi(form); return true;
    case 6: Ui::PathsPage().setupUi(form); return true;
    case 11: Ui::UserPage().setupUi(form); return true;
    case 12: Ui::AboutPage().setupUi(form); return true;
    default: return false;
  }
}

const char *QarnPointerResource(unsigned id) { return id == 1 ? ":/res/qarn.svg" : nullptr; }
