// The temporary file of a copy in progress: made beside the target under a
// hidden name, renamed over the target once the copy is whole, and removed
// on any failure and on the signals that ask a process to stop, so that
// the target is always either its old or its new whole self.
#ifndef TOVREL_COMMAND_TEMP_FILE_H_
#define TOVREL_COMMAND_TEMP_FILE_H_

namespace tovrel {

// Removes the temporary file, if one is made, on SIGINT, SIGTERM and
// SIGHUP before the process stops; ignores SIGXFSZ, so that a file-size
// limit shows as EFBIG from write.
void WatchStopSignals();

// A new hidden file ".tovrel-copy.XXXXXX" in the directory open as `dir`,
// open for writing; -1 with errno set when none can be made. One at a
// time.
int CreateTemp(int dir);

// Renames the temporary file over `name` in its directory: 0, or the
// errno value. Once renamed, it is no longer removed.
int RenameTempOver(const char* name);

// Removes the temporary file, if one is made.
void RemoveTemp();

}  // namespace tovrel

#endif  // TOVREL_COMMAND_TEMP_FILE_H_
