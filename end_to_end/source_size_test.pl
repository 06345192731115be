#!/usr/bin/env perl
# source_size_test.pl TOP: every source file of the programs (tools/
# source-files, without the tests, the fuzz targets and the bench) holds
# at most 300 lines, and every function in it at most 60, counted from the
# first line of its head to its closing brace. Small files that do one
# thing stay so as they grow: one past a limit is split, not stretched.
#
# Functions are found in the code as clang-format leaves it (tools/test-all
# checks that first): comments, strings and character literals go, then
# each brace that opens a block is looked at. A block whose head (the text
# since the last ";", "{" or "}") ends in a parameter list, and perhaps
# const, override, final, noexcept or a return type, and does not begin
# with namespace, class, struct, union or enum, is a function, unless it
# lies in one already: a lambda counts with the function it is written in.
use strict;
use warnings;

my $top = shift // '.';
chdir $top or die "source_size_test: cannot enter $top: $!\n";

my ($max_file, $max_function) = (300, 60);

my @sources = grep {
  /\.(cc|h)$/ && !m{(^|/)(end_to_end|test_support|fuzz|bench)/} && !/_test[-.]/
} split /\n/, `tools/source-files`;
die "source_size_test: tools/source-files lists no sources\n" unless @sources;

sub slurp {
  my ($file) = @_;
  open my $fh, '<', $file or die "source_size_test: $file: $!\n";
  local $/;
  return <$fh>;
}

# The code without comments and literals, its line ends kept.
sub code_of {
  my ($text) = @_;
  $text =~ s{
      (/\*.*?\*/)                          # a block comment
    | (//[^\n]*)                           # a line comment
    | (R"([^(\s]*)\(.*?\)\4")              # a raw string
    | ("(?:[^"\\\n]|\\.)*")                # a string
    | ('(?:[^'\\\n]|\\.)*')                # a character
  }{ (my $kept = $&) =~ s/[^\n]//g; $kept }gsex;
  return $text;
}

my ($files, $functions, @over) = (0, 0);
for my $file (@sources) {
  my $text = slurp($file);
  my $lines = () = $text =~ /\n/g;
  $files++;
  push @over, "$file: $lines lines, more than $max_file" if $lines > $max_file;

  my $code = code_of($text);
  $code =~ s/^\s*#[^\n]*//mg;    # preprocessor lines
  my @stack;                      # one entry for each open brace
  my ($head, $head_line, $line) = ('', 0, 1);
  for my $c (split //, $code) {
    if ($c eq "\n") {
      $line++;
      $head .= ' ';
      next;
    }
    if ($c eq '{') {
      my $in_function = grep { $_->{function} } @stack;
      my $function = !$in_function &&
        $head !~ /^\s*(?:namespace|class|struct|union|enum)\b/ &&
        $head =~ /\)\s*(?:(?:const|override|final|noexcept)\s*)*(?:->[^{]*)?$/;
      push @stack, { function => $function, from => $head_line, head => $head };
      ($head, $head_line) = ('', 0);
      next;
    }
    if ($c eq '}') {
      my $open = pop @stack;
      if ($open && $open->{function}) {
        $functions++;
        my $length = $line - $open->{from} + 1;
        (my $name = $open->{head}) =~ s/\s+/ /g;
        $name =~ s/^\s+|\s+$//g;
        $name = substr($name, 0, 70);
        push @over, "$file:$open->{from}: $name: $length lines, more than $max_function"
          if $length > $max_function;
      }
      ($head, $head_line) = ('', 0);
      next;
    }
    if ($c eq ';') {
      ($head, $head_line) = ('', 0);
      next;
    }
    $head_line = $line if $head_line == 0 && $c =~ /\S/;
    $head .= $c;
  }
}
die "source_size_test: found no function in the sources\n" unless $functions;
if (@over) {
  print STDERR "$_\n" for @over;
  print STDERR "Split the file or the function: each does one thing.\n";
  exit 1;
}
print "source sizes: $files files of at most $max_file lines, ",
  "$functions functions of at most $max_function\n";
