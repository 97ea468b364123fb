// SPDX-License-Identifier: GPL-2.0-or-later
// Counts the program's heap allocations, for the benchmarks that must show
// none in steady state. Linking heap_counter.cpp replaces the global
// operator new and delete of the benchmark program.
#pragma once

namespace bench {

// Allocations made through operator new since the program started.
long heapAllocations();

}  // namespace bench
