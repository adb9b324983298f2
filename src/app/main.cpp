/*
 * Passes the process arguments to zs::app::Main and exits with its result.
 */
#include "app/runner.h"

int main(int argc, char** argv) { return zs::app::Main(argc, argv); }
