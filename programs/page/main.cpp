/*
 * Runs the page's game to its end and exits with its code.
 */
#include "programs/page/page_program.h"

int main() { return page::RunPage(); }
