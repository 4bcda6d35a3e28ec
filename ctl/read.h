// The commands that read: get, list and show.
#pragma once

#include "ctl/command.h"

int Get(Context &c, const Request &r);
int List(Context &c, const Request &r);
int Show(Context &c, const Request &r);
