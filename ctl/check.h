// qarnctl check: the boot check of check/bootcheck.h on the chosen files.
#pragma once

#include "ctl/command.h"

// The command as qarnctl's table holds it: prints the findings of the two
// files; the exit status: 0 none, 1 errors or warnings (errors alone with
// --errors-only), 2 a file cannot be read.
CommandDef CheckCommand();
