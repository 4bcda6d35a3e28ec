// Dialog templates, built from the forms in this folder.
#pragma once

class QWidget;

// Builds dialog `id` into `form`; false when there is no such template.
bool QarnBuildDialog(unsigned id, QWidget *form);

// The program's icon (pointer resource 1) as a Qt resource path.
const char *QarnPointerResource(unsigned id);
