// How recognition threads wait for each other: spin a moment, then sleep.
//
// OpenMP's default spins for about a millisecond at every wait, which costs a
// recognition 60% more time when another program keeps one of two processors
// busy; sleeping at once (the passive policy) costs 40% on an idle machine.
// A thousand spins comes near the faster choice in both (a minute of speech on
// two processors, against the default and the passive policy: idle 5.8 s
// against 5.6 s and 7.9 s, one busy processor 10.8 s against 15.4 s and 9.6 s).
//
// The OpenMP runtime reads this once, in its own initialiser. That runs after
// the C library's, which resets the environment any earlier code changed, so
// this is a library of its own: one the program needs after the OpenMP
// runtime, which the loader therefore initialises before it. A policy the
// caller chose is kept.
#include <cstdlib>

namespace {

[[gnu::constructor]] void choose_recognition_wait() {
  if (std::getenv("OMP_WAIT_POLICY") != nullptr || std::getenv("GOMP_SPINCOUNT") != nullptr) return;
  setenv("GOMP_SPINCOUNT", "1000", 0);
}

}  // namespace
