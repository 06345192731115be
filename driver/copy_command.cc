// The copy of the run, formed once from the newest match and the
// destination.
#include "driver/run.h"

namespace tovrel {

int FormCopyCommand(Run* run) {
  CopyCommand& copy = run->copy;
  copy.source = JoinPath(run->source_dir, run->newest_name);
  copy.destination = run->destination;
  copy.target = JoinInDirectory(run->destination, run->newest_name);
  copy.text = "copy " + copy.source + " " + copy.destination;
  if (run->purge)
    copy.purge_mask = JoinInDirectory(run->destination, run->pattern);
  return kGoOn;
}

}  // namespace tovrel
