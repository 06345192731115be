// DOS names: the 8.3 check, the template match, the search order and the
// packed time, on arbitrary bytes. Input: pattern, NUL, name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dos_rules/dos_name.h"
#include "dos_rules/packed_time.h"
#include "dos_rules/stamp_key.h"

using namespace tovrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string_view pattern = input.substr(0, nul);
  std::string_view name =
      nul == std::string_view::npos ? input : input.substr(nul + 1);

  DosTemplate any;
  if (!any.Parse("*.*")) std::abort();
  if (IsValidDosName(name)) {
    if (name.size() > kMaxDosName) std::abort();
    // A valid name matches itself, in either case, and "*.*" matches it.
    DosTemplate self;
    if (!self.Parse(name) || !self.Matches(name) || !any.Matches(name))
      std::abort();
    std::string upper(name);
    DosUpperInPlace(&upper);
    if (!self.Matches(upper)) std::abort();
    DosTemplate t;
    if (t.Parse(pattern)) t.Matches(name);
  }
  // The search order is a strict weak order.
  if (DosNameLess(pattern, pattern)) std::abort();
  if (DosNameLess(pattern, name) && DosNameLess(name, pattern)) std::abort();

  if (size >= 8) {
    int64_t seconds;
    std::memcpy(&seconds, data, sizeof seconds);
    PackedTime p = PackUtc(seconds);
    int month = (p.date >> 5) & 0xF, day = p.date & 0x1F;
    int hour = p.time >> 11, minute = (p.time >> 5) & 0x3F;
    int half_seconds = p.time & 0x1F;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || half_seconds > 29)
      std::abort();
    StampKey key = MakeStampKey(p.date, p.time);
    if (key.date < 19800101 || key.date > 21071231) std::abort();
    // A later moment is never weighed as older.
    if (size >= 16) {
      int64_t other;
      std::memcpy(&other, data + 8, sizeof other);
      PackedTime q = PackUtc(other);
      StampKey other_key = MakeStampKey(q.date, q.time);
      if (other >= seconds && !AtLeastAsNew(other_key, key)) std::abort();
    }
  }
  return 0;
}
