// What every runner of the scenario table checks of one row once it has
// run: the screen, and the files the row leaves.
#ifndef TOVREL_END_TO_END_SCENARIO_CHECK_H_
#define TOVREL_END_TO_END_SCENARIO_CHECK_H_

#include <string>

#include "end_to_end/scenarios.h"

namespace tovrel {

class ScratchDir;

// CR LF line ends made "\n"; `bare_lf`, when given, says whether a line
// ended without its carriage return.
std::string FoldCrlf(const std::string& text, bool* bare_lf = nullptr);

// The banner and the row's screen, `copied` standing for kCopied.
std::string WantedScreen(const Scenario& s, const std::string& copied);

// A screen with "\n" line ends against the wanted one.
void ExpectScreen(const std::string& want, const std::string& got);
// A DOS screen: CR LF line ends, byte for byte where `want` holds no kAny.
void ExpectCrlfScreen(const std::string& want, const std::string& raw);

// Which last-write stamps of the row's `after` files count.
enum class Stamps {
  kExact,
  kTwoSeconds,     // as DOS keeps them: odd seconds go down
  kUntouchedOnly,  // a copy is stamped with the time it was made
};

// The row's `after` files hold what they should, its `gone` ones are not
// there.
void ExpectFiles(const Scenario& s, const ScratchDir& dir, Stamps stamps);

}  // namespace tovrel

#endif  // TOVREL_END_TO_END_SCENARIO_CHECK_H_
