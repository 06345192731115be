// The release a binary was built from. The banner on the screen is the same
// in every release, so this is what tells one build from another.
#ifndef TOVREL_VERSION_H_
#define TOVREL_VERSION_H_

namespace tovrel {

// "@(#)Tovrel 1.1.0": the "@(#)" lets what(1) and a grep of strings(1)
// find it; kVersion + 4 is the plain text.
extern const char kVersion[];

}  // namespace tovrel

#endif  // TOVREL_VERSION_H_
