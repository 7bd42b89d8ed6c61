#!/bin/bash
# Runs a program on a virtual X display of its own: under_xvfb.sh PROGRAM [ARGS...]. Its exit code is
# the script's.
. "$(dirname "$0")/../support/window_lib.sh"
start_xvfb
"$@"
