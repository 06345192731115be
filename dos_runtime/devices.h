// The character devices that DOS has installed, as its device chain lists
// them: read from memory, without opening anything.
#ifndef TOVREL_DOS_RUNTIME_DEVICES_H_
#define TOVREL_DOS_RUNTIME_DEVICES_H_

namespace tovrel::dos {

// Whether `name` (8 characters, as DeviceName gives it) is the name of an
// installed character device.
bool IsInstalledDevice(const char name[8]);

}  // namespace tovrel::dos

#endif  // TOVREL_DOS_RUNTIME_DEVICES_H_
