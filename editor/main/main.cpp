/*
 * Entry point: passes the command line to RunEditor and returns its exit code.
 */
#include "editor/main/Startup.h"

int main(int argc, char **argv)
{
    return RunEditor(argc, argv);
}
