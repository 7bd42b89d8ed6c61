/*
 * Passes the command line to cli::RunYokero, whose result becomes the exit code.
 */
#include "cli/programs.h"

int main(int argc, char** argv) { return cli::RunYokero(argc, argv); }
