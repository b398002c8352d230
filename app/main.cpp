/*
 * Hands the command line to app::Run and returns its result as the exit code.
 */
#include "app/lib/app.h"

int main(int argc, char** argv) { return app::Run(argc, argv); }
