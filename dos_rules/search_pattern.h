// The pattern that a host's own directory search is handed for a DOS
// template, so that it need not list a whole directory: it may let through
// names that the template refuses, which the template then drops, but never
// holds back one that the template takes.
#ifndef TOVREL_DOS_RULES_SEARCH_PATTERN_H_
#define TOVREL_DOS_RULES_SEARCH_PATTERN_H_

#include <string>

#include "dos_rules/dos_name.h"

namespace tovrel {

// ASCII text with "*" as its only wildcard: the name part's literal
// characters up to its first "?" and a "*", then ".EXT" when the extension
// is wholly literal; or the exact name when the template has no wildcard.
// A host that matches it without regard to case, against each entry's long
// and short name, sees every entry whose DOS name the template takes.
std::string HostSearchPattern(const DosTemplate& pattern);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_SEARCH_PATTERN_H_
