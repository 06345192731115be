#!/usr/bin/env perl
# diagnostics_test.pl TOP: every text the programs can print stands in the
# DIAGNOSTICS of its manual page, so that a user who reads a line in a log
# finds it there.
#
# The texts come from the sources themselves: every string literal of the
# programs' own code (tools/source-files, without the tests, the fuzz
# targets and the bench), split where a line ends or a value goes in ("\n",
# a printf conversion), trimmed. A piece that reads as words (a capital
# and a small letter, or two words in small letters) is a text the user may
# see, and must be part of one line that DIAGNOSTICS shows: a list item's
# tag (.It), a quoted line (.Dq, .Dl) or a line of a literal display.
# tovrel-cmd's texts (command/) go to tovrel-cmd(1), the rest to tovrel(1).
# A new message needs nothing here: write its line into the page, with the
# values in capitals (PATH, DEST), and the test finds it. The few literals
# that read as words and are no message are listed in %not_shown, each with
# its reason.
use strict;
use warnings;

my $top = shift // '.';
chdir $top or die "diagnostics_test: cannot enter $top: $!\n";

my %not_shown = (
  'calll TovrelStart' => 'an instruction of the start-up code',
  '@(#)Tovrel'        => 'the version mark; what is shown is past its @(#)',
  'ReFS'              => 'a file system\'s name, as Windows gives it',
);

sub slurp {
  my ($file) = @_;
  open my $fh, '<', $file or die "diagnostics_test: $file: $!\n";
  local $/;
  return <$fh>;
}

# A C string literal's text, its escapes read once.
sub unescape {
  my ($s) = @_;
  my %esc = (n => "\n", r => "\r", t => "\t");
  $s =~ s/\\(.)/exists $esc{$1} ? $esc{$1} : $1/ge;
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

my %pages = map { $_ => documented("man/$_") } qw(tovrel.1 tovrel-cmd.1);

my @sources = grep {
  /\.(cc|h)$/ && !m{(^|/)(end_to_end|test_support|fuzz|bench)/} && !/_test[-.]/
} split /\n/, `tools/source-files`;
die "diagnostics_test: tools/source-files lists no sources\n" unless @sources;

my ($checked, @missing) = (0);
for my $file (@sources) {
  my $page = $file =~ m{(^|/)command/} ? 'tovrel-cmd.1' : 'tovrel.1';
  my $text = slurp($file);
  # Comments go, their line ends stay, so that the line numbers hold.
  $text =~ s{/\*.*?\*/}{ (my $c = $&) =~ s/[^\n]//g; $c }gse;
  my $n = 0;
  for my $line (split /\n/, $text, -1) {
    $n++;
    next if $line =~ /^\s*#\s*include/;
    $line =~ s{^((?:[^"/]|"(?:[^"\\]|\\.)*"|/(?!/))*)//.*}{$1};
    while ($line =~ /"((?:[^"\\]|\\.)*)"/g) {
      my $s = unescape($1);
      # Assembly text carries its own escapes.
      $s = unescape($s) if $s =~ /^\s*\.ascii/;
      for my $piece (split /[\r\n]|%[-0-9.]*l*[a-z]/, $s) {
        $piece =~ s/^\s+|\s+$//g;
        next unless $piece =~ /[A-Z][a-z]|[a-z]{2,} [a-z]/;
        next if exists $not_shown{$piece};
        $checked++;
        next if grep { index($_, $piece) >= 0 } @{ $pages{$page} };
        push @missing, "$file:$n: \"$piece\" is in no line of ${page}'s DIAGNOSTICS";
      }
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
print "diagnostics: $checked texts, each in its page's DIAGNOSTICS\n";
