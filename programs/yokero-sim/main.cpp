/*
 * Hands the command line to RunSim and exits with its result.
 */
#include "programs/yokero-sim/sim_program.h"

int main(int argc, char** argv) { return cli::RunSim(argc, argv); }
