/*
 * Defines the class-level counter and flag that Probe's describe registers.
 */
#include "support/probe.h"

namespace fizz::test {
int Probe::classCounter = 0;
bool Probe::classFlag = false;
}  // namespace fizz::test
