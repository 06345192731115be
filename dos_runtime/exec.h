// Running a child program (EXEC, 4B00h) and waiting for it.
#ifndef TOVREL_DOS_RUNTIME_EXEC_H_
#define TOVREL_DOS_RUNTIME_EXEC_H_

namespace tovrel::dos {

// Runs `program` with the command tail `tail` (its length byte, the text
// and a carriage return) and the environment of MakeChildEnvironment. While
// it runs we hold only what the run still needs: code, data, the stack and
// the heap as far as it is used, with no room to allocate more. Returns the
// child's exit code with its termination type in the high byte, or -1 when
// it could not be started.
int RunChild(const char* program, const char* tail);

}  // namespace tovrel::dos

#endif  // TOVREL_DOS_RUNTIME_EXEC_H_
