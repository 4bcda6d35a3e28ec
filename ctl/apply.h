// apply: many changes from a script, in one batch.
#pragma once

#include "ctl/command.h"

int Apply(Context &c, const Request &r);
