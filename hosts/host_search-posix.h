// The DOS directory search on a POSIX host: the matches of one search in a
// directory of the DOS view, by the names DOS knows them by.
#ifndef TOVREL_HOSTS_HOST_SEARCH_POSIX_H_
#define TOVREL_HOSTS_HOST_SEARCH_POSIX_H_

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "dos_rules/dos_name.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/match_list.h"
#include "dos_rules/packed_time.h"
#include "hosts/dir_cache.h"
#include "hosts/dos_view.h"

namespace tovrel {

// The matches of one search, gathered in one pass, or for a name without
// wildcards looked up as they are asked for. The directory stays open while
// they are handed out, so that each is stat'ed, and deleted, where the
// search found it.
class PosixSearch : public SearchState {
 public:
  explicit PosixSearch(const DosView* view) : view_(view) {}
  ~PosixSearch() override;

  Found Open(const std::string& host_dir, std::string_view pattern_text,
             const DosTemplate& pattern, bool newest_only, bool any_order);

  bool Next(FindRecord* record);

  // Deletes `name`, a match it handed out, from the directory it holds
  // open; a link goes as itself.
  bool Delete(std::string_view name) const;

 private:
  // Reads the directory for the matches of `pattern` (for a name without
  // wildcards, its twins other than one handed out already).
  bool Read(const DosTemplate& pattern, bool newest_only);

  // The next match of a name without wildcards, while they are gone
  // through one at a time: the spelling typed (or the one in small
  // letters, where the search may take them in any order and the typed one
  // is missing), then the others, by lookups
  // or, where they would cost more, by a read of the directory, after which
  // the list hands out the rest.
  bool NextTyped(struct stat* st);

  // Looks `name` up without following a link first, so that a dangling
  // link counts as an entry; true for a regular file, the link followed.
  bool LookUpFile(const char* name, struct stat* st);

  // Every spelling gone through and none there at all: the copy's target
  // will be resolved in this directory next, and needs not look again.
  void NoteWhetherMissing();

  // The next match of the list, stat'ed where the list holds no stamp.
  bool NextListed(struct stat* st);

  bool Hand(std::string_view name);

  // Whether the file the typed spelling found answers to another spelling
  // too: a directory that ignores case, whose own spelling only a read
  // shows (or hard-linked twins, which a read sorts out too). One other
  // spelling tells, since such a directory answers to every one.
  bool OneFileTwoSpellings(const struct stat& found);

  // Each spelling of the name looked up on its own. False when two
  // spellings find one file, as OneFileTwoSpellings tells.
  bool LookUpSpellings();

  const DosView* view_;
  int fd_ = -1;
  DIR* dir_ = nullptr;  // owns fd_ once the directory is read
  bool stamped_ = false;
  MatchList matches_;
  // A name without wildcards, gone through lazily (`lazy_`): whether its
  // typed spelling is a match, handed out, and the other spellings left to
  // look up (none: a read finds them).
  std::string typed_;
  std::string host_dir_;
  DirCache::Mark mark_;     // the directory before the first lookup
  bool any_entry_ = false;  // of any spelling, of any kind
  bool lazy_ = false;
  DosTemplate pattern_;
  bool typed_found_ = false, typed_given_ = false;
  struct stat typed_stat_ = {};
  // The spelling in small letters, tried next where the order does not
  // matter and the typed one is not there: whether it was looked up, and
  // handed out.
  std::string likely_;
  bool likely_tried_ = false, likely_given_ = false;
  uint64_t spellings_ = 0, next_spelling_ = 0;
  // The match last handed out.
  bool has_last_ = false;
  std::string last_name_;
  PackedTime last_stamp_;
};

}  // namespace tovrel

#endif  // TOVREL_HOSTS_HOST_SEARCH_POSIX_H_
