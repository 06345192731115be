// The batch lines that run one row of the scenario table on DOS, for the
// DOSBox and the FreeDOS runners alike: the row's command with its
// arguments and settings, its screen and its errorlevel written to files
// on C:, and its settings put back afterwards.
#ifndef TOVREL_END_TO_END_DOS_BATCH_H_
#define TOVREL_END_TO_END_DOS_BATCH_H_

#include <cstddef>
#include <string>

#include "end_to_end/scenarios.h"

namespace tovrel {

// A path below a row's tree as DOS writes it: "/" made "\".
std::string DosPath(std::string path);

// One argument as a batch line hands it on: "%" doubled, quoted where it
// is empty or holds a blank. The rows hold nothing that a batch line
// cannot carry.
std::string BatchArgument(const std::string& arg);

// The lines that run row `n` on drive D: in its working directory:
// `launcher` (a program that runs the next, or empty) and C:\TOVREL.COM
// with the row's arguments, the screen into C:\OUT\<n>.TXT and the
// errorlevel into C:\OUT\<n>.EL. They end on drive C:. Their labels are
// the row's own, so that one batch file may hold every row.
std::string RowLines(const Scenario& s, size_t n, const std::string& launcher);

// The lines that write the errorlevel of the line before them, 0 to 6, into
// `file` (a DOS path), by labels that begin with `label`.
std::string ErrorlevelLines(const std::string& file, const std::string& label);

// What a file of C:\OUT holds for a row's errorlevel; -1 when empty.
int ErrorlevelOf(const std::string& text);

}  // namespace tovrel

#endif  // TOVREL_END_TO_END_DOS_BATCH_H_
