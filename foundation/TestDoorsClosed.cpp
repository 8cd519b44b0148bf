// The doors as the programs users run have them.
#define TUMBRA_TEST_DOORS 0
#include "foundation/TestDoors.cpp"
