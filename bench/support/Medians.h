#pragma once

#include <string>

// The seconds of each timed run of a benchmark program, kept by name for the
// summary it prints at the end.
void RecordSeconds(const std::string &name, double seconds);
// The median of the runs recorded under NAME; 0 when there are none.
double MedianSeconds(const std::string &name);
