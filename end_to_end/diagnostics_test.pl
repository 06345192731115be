#!/usr/bin/env perl
# diagnostics_test.pl TOP: every text the programs can print stands in the
# DIAGNOSTICS of its manual page, so that a user who reads a line in a log
# finds it there.
#
# The texts are every string literal of the programs' own code
# (tools/source-files, without the tests, the fuzz targets and the bench),
# as xgettext --extract-all reads them with C++'s own rules (escapes,
# adjacent literals joined, comments and #include left out), split where a
# line ends or a value goes in ("\n", a printf conversion) and trimmed. Each
# piece that holds a letter or a digit must be part of one line that
# DIAGNOSTICS shows: a list item's tag (.It), a quoted line (.Dq, .Dl) or a
# line of a literal display. No piece is let off for its look (capitals, a
# single word, digits): the literals that are no message are listed in
# %not_shown below, each with its reason, and inline assembly is code, but
# for the text that its .ascii directives print. tovrel-cmd's texts
# (command/) go to tovrel-cmd(1), the rest to tovrel(1). A new message
# needs only its line in the page, with the values in capitals (PATH,
# DEST).
use strict;
use warnings;
use File::Temp qw(tempfile);

my $top = shift // '.';
chdir $top or die "diagnostics_test: cannot enter $top: $!\n";

my %not_shown;
sub because {
  my ($reason, @texts) = @_;
  $not_shown{$_} = $reason for @texts;
}
because('the version mark; what is shown is past its @(#)', '@(#)Tovrel');
because('an argument that tovrel-cmd reads, or a command word it is handed',
  '/c', '/f', 'copy', 'ver');
because('a name or path that the code looks up, or a switch it hands on',
  'COMSPEC', 'DOSDRIVE_X', 'COMMAND.COM', '/proc/self/exe', 'COPYCMD', 'COPYCMD=/Y', '/Y', '" /D /V:OFF /S /C "',
  '\\cmd.exe', 'tovrel-cmd', '.tovrel-copy.', 'TOVREL', 'C',
  '/proc/sys/fs/binfmt_misc', '/proc/sys/fs/binfmt_misc/',
  '/proc/sys/kernel/arch');
because('the place a run keeps the file its copy writes over (tovrel.1 names '
  . 'it under FILES), and the hidden file in it by which Windows holds it',
  '~~~~~~~~.~~~\\0\\', '\\CLAIM');
because('a word of the kernel\'s binfmt_misc entries, which the code reads',
  'status', 'register', 'enabled', 'offset', 'magic', 'mask');
because('a machine that the kernel names',
  'x86_64', 'i386', 'i686', 'aarch64', 'armv7l', 'riscv64');
because('a program, option or setting of env that the code reads from a ' .
  'script\'s line, as env would', 'env', '/bin/sh', '-i', '-v', '-u',
  'PATH=', '--split-string=');
because('a device name that the code matches names against',
  'CON', 'PRN', 'AUX', 'NUL', 'COM', 'LPT',
  'CON     PRN     AUX     NUL     CLOCK$');
because('the characters that the code takes names from',
  'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789');
because('a file system\'s name, as Windows gives it', 'ReFS');
because('a library, and a call that only Wine\'s has, looked up by name',
  'ntdll.dll', 'wine_get_version');
my %let_off;    # the entries that a literal met

sub slurp {
  my ($file) = @_;
  open my $fh, '<', $file or die "diagnostics_test: $file: $!\n";
  local $/;
  return <$fh>;
}

# A C string's text, its escapes read once.
sub unescape {
  my ($s) = @_;
  my %esc = (n => "\n", r => "\r", t => "\t", a => "\a", b => "\b",
    f => "\f", v => "\x0b");
  $s =~ s/\\([0-7]{1,3}|x[0-9a-fA-F]+|.)/
    $1 =~ m{^[0-7]} ? chr(oct $1) : $1 =~ m{^x(.+)} ? chr(hex $1)
    : exists $esc{$1} ? $esc{$1} : $1/ge;
  return $s;
}

# The documented lines of PAGE's DIAGNOSTICS, with mdoc's escapes read.
sub documented {
  my ($page) = @_;
  my @lines;
  my ($in, $literal) = (0, 0);
  for my $line (split /\n/, slurp($page)) {
    if ($line =~ /^\.Sh\s+(.*)/) { $in = $1 eq 'DIAGNOSTICS'; next }
    next unless $in;
    if ($line =~ /^\.Bd\b.*-literal/) { $literal = 1; next }
    if ($line =~ /^\.Ed\b/) { $literal = 0; next }
    my $text;
    if ($literal) {
      $text = $line;
    } elsif ($line =~ /^\.(?:It|Dq|Dl)\s+(.*)/) {
      $text = $1;
      # mdoc's closing punctuation stands apart: ".Dq Access denied ,".
      $text =~ s/(?:\s+[.,:;)\]])+\s*$//;
      $text =~ s/^"(.*)"$/$1/;
    } else {
      next;
    }
    $text =~ s/\\e/\\/g;
    $text =~ s/\\&//g;
    push @lines, $text;
  }
  die "diagnostics_test: $page has no DIAGNOSTICS\n" unless @lines;
  return \@lines;
}

# The lines of FILE that an asm statement or an asm label spans, as
# [first, last] pairs. Comments, strings and characters are masked first,
# so that no parenthesis inside them counts.
sub asm_lines {
  my ($file) = @_;
  my $text = slurp($file);
  $text =~ s{//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'}{
    (my $m = $&) =~ s/[^\n"']/x/g; $m }gse;
  my @spans;
  while ($text =~ /\b(?:asm|__asm__)\s*(?:(?:volatile|__volatile__|goto|inline)\s*)*\(/g) {
    my ($start, $depth, $pos) = ($-[0], 1, pos $text);
    while ($depth && $pos < length $text) {
      my $c = substr $text, $pos++, 1;
      $depth += $c eq '(' ? 1 : $c eq ')' ? -1 : 0;
    }
    my $line = sub { 1 + (substr($text, 0, $_[0]) =~ tr/\n//) };
    push @spans, [$line->($start), $line->($pos)];
    pos $text = $pos;
  }
  return \@spans;
}

# Whether the documented LINE holds PIECE whole: where PIECE begins or ends
# with a letter or a digit, no letter or digit may stand beside it, so that
# "Copied" is not found in "Copied:" and a word is not found in another.
sub shows {
  my ($line, $piece) = @_;
  my $at = -1;
  while (($at = index($line, $piece, $at + 1)) >= 0) {
    my $before = $at ? substr($line, $at - 1, 1) : '';
    my $after = substr($line, $at + length $piece, 1);
    next if $piece =~ /^[[:alnum:]]/ && $before =~ /[[:alnum:]]/;
    next if $piece =~ /[[:alnum:]]$/ && $after =~ /[[:alnum:]]/;
    return 1;
  }
  return 0;
}

my %pages = map { $_ => documented("man/$_") } qw(tovrel.1 tovrel-cmd.1);

my @sources = grep {
  /\.(cc|h)$/ && !m{(^|/)(end_to_end|test_support|fuzz|bench)/} && !/_test[-.]/
} split /\n/, `tools/source-files`;
die "diagnostics_test: tools/source-files lists no sources\n" unless @sources;
my %asm = map { $_ => asm_lines($_) } @sources;

my ($list_fh, $list) = tempfile(UNLINK => 1);
print $list_fh "$_\n" for @sources;
close $list_fh;
my $po = `xgettext --extract-all --language=C++ --from-code=UTF-8 --no-wrap --omit-header --add-location=full --output=- --files-from=$list 2>/dev/null`;
die "diagnostics_test: xgettext failed (is Debian's gettext installed?)\n"
  if $? != 0 || $po !~ /^msgid /m;

my ($checked, @missing) = (0);
for my $entry (split /\n{2,}/, $po) {
  my @at = map { /^(.*):(\d+)$/ ? [$1, $2] : () }
    map { split ' ', $_ } $entry =~ /^#: (.*)$/mg;
  next unless @at && $entry =~ /^msgid ((?:"(?:[^"\\]|\\.)*"\n?)+)/m;
  my $literal = join '', map { unescape($_) } $1 =~ /"((?:[^"\\]|\\.)*)"/g;
  for my $where (@at) {
    my ($file, $n) = @$where;
    my $page = $file =~ m{(^|/)command/} ? 'tovrel-cmd.1' : 'tovrel.1';
    my @texts = ($literal);
    if (grep { $n >= $_->[0] && $n <= $_->[1] } @{ $asm{$file} // [] }) {
      # Assembly is code; what its .ascii directives hold is printed.
      @texts = map { unescape($_) } $literal =~ /\.ascii\s+"((?:[^"\\]|\\.)*)"/g;
    }
    for my $piece (map { split /[\r\n]|%[-0-9.]*l*[a-z]/ } @texts) {
      $piece =~ s/^\s+|\s+$//g;
      next unless $piece =~ /[[:alnum:]]/;
      if (exists $not_shown{$piece}) { $let_off{$piece} = 1; next }
      $checked++;
      next if grep { shows($_, $piece) } @{ $pages{$page} };
      push @missing, "$file:$n: \"$piece\" is in no line of ${page}'s DIAGNOSTICS";
    }
  }
}
die "diagnostics_test: found no text in the sources\n" unless $checked;
if (@missing) {
  print STDERR "$_\n" for @missing;
  print STDERR "Give each its line under DIAGNOSTICS in man/ (values in ",
    "capitals: PATH, DEST), or, if it is no message, its reason in ",
    "%not_shown in end_to_end/diagnostics_test.pl.\n";
  exit 1;
}
# An entry that no literal meets any more is only noted: it lets nothing
# through that it should not, until a message of its very text comes.
print STDERR "diagnostics: no literal \"$_\" any more: drop it from %not_shown\n"
  for grep { !$let_off{$_} } sort keys %not_shown;
print "diagnostics: $checked texts, each in its page's DIAGNOSTICS\n";
