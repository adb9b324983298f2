// The zestrels executable: argument parsing, backend choice, the frame loop.
#pragma once

namespace zs::app {
/// Runs the game; returns the process exit code (2 for bad arguments or missing content).
int Main(int argc, char** argv);
}  // namespace zs::app
