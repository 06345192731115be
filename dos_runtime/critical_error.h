// No run waits for a key. DOS asks the critical-error handler (INT 24h)
// what to do about a drive without a disk or a write-protected disk, and
// the parent shell's handler asks the user. Ours fails the call, so that
// it reports an error like any other; Ctrl-C (INT 23h) ends the run with
// errorlevel 5 rather than 0. DOS puts the parent's handlers back when we
// end.
#ifndef TOVREL_DOS_RUNTIME_CRITICAL_ERROR_H_
#define TOVREL_DOS_RUNTIME_CRITICAL_ERROR_H_

namespace tovrel::dos {

void InstallErrorHandlers();

// Whether a call failed through our handler since the last time asked.
// DOS reports such a failure with the same code as a path that is not
// there.
bool TakeCriticalError();

// While the command processor runs, the critical-error handler stays ours:
// INT 21h passes through a filter that drops a child's setting of INT 24h
// (as a command processor sets its own, which asks the user). Every other
// call goes on to DOS unchanged. Released before anything else is called.
void HoldCriticalErrorHandler();
void ReleaseCriticalErrorHandler();

}  // namespace tovrel::dos

#endif  // TOVREL_DOS_RUNTIME_CRITICAL_ERROR_H_
