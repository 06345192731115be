/*
 * Runs a directory search through the DOS find calls and turns each entry found into a FindRecord,
 * passing over entries that name devices. The first call leaves the kernel's find area in the
 * record, and each later call continues from it, so the same record must be handed back.
 */
#include "hosts/host_search-dos.h"

#include <cstdint>
#include <string>

#include "dos_rules/dos_device.h"
#include "dos_runtime/critical_error.h"
#include "dos_runtime/devices.h"
#include "dos_runtime/find.h"

namespace tovrel {

bool IsDevice(std::string_view path) {
  char name[8];
  return DeviceName(path, name) &&
         (IsStandardDevice(name) || dos::IsInstalledDevice(name));
}

namespace {

using dos::FindArea;

class DosSearch : public SearchState {
 public:
  FindArea area = {};
};

// The next entry that is not a device; 0 or the DOS error.
uint16_t SkipDevices(uint16_t error, FindArea* area) {
  while (error == 0 && IsDevice(area->name)) error = dos::FindNextFile(area);
  return error;
}

void Fill(const FindArea& area, FindRecord* record) {
  record->time = area.time;
  record->date = area.date;
  record->read_only = (area.attributes & 0x01) != 0;
  size_t i = 0;
  // Stops at kMaxDosName at the latest, so the terminator needs one more byte in the record's
  // name.
  for (; i < kMaxDosName && area.name[i] != '\0'; ++i)
    record->name[i] = area.name[i];
  record->name[i] = '\0';
}

}  // namespace

Found FindFirstOnDos(std::string_view mask, int attributes,
                     FindRecord* record) {
  record->search.reset();
  auto search = std::make_unique<DosSearch>();
  std::string path(mask);
  // Drops a critical error left from earlier, so that the check after a failure sees only this
  // search's own.
  dos::TakeCriticalError();
  uint16_t error =
      SkipDevices(dos::FindFirstFile(path.c_str(), attributes, &search->area),
                  &search->area);
  if (error != 0) {
    // Anything but "nothing there" (a drive without a disk, a failed
    // read) says nothing of what the directory holds.
    bool none = !dos::TakeCriticalError() &&
                (error == dos::kFileNotFound || error == dos::kPathNotFound ||
                 error == dos::kNoMoreFiles);
    return none ? Found::kNone : Found::kDenied;
  }
  Fill(search->area, record);
  // Stored only on a match: after a failed first search the pointer stays null and FindNextOnDos
  // returns false.
  record->search = std::move(search);
  return Found::kMatch;
}

bool FindNextOnDos(FindRecord* record) {
  auto* search = static_cast<DosSearch*>(record->search.get());
  if (search == nullptr ||
      SkipDevices(dos::FindNextFile(&search->area), &search->area) != 0)
    return false;
  Fill(search->area, record);
  return true;
}

}  // namespace tovrel
