/*
 * Hands the command line to RunYokero and exits with its result.
 */
#include "programs/yokero/yokero_program.h"

int main(int argc, char** argv) { return cli::RunYokero(argc, argv); }
