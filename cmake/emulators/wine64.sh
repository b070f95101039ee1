#!/bin/sh
# Runs one 64-bit Windows program under Wine for the tests:
#   wine64.sh <wine prefix folder> <program.exe> [arguments...]
# The prefix (Wine's C: drive and registry) is made on first use, so a build
# tree never shares one with the user or with another tree. Wine stays quiet
# and asks nothing: no debug channels, no window (no display), and no Mono or
# Gecko installer, which it would otherwise offer when it makes a prefix, and
# no menu entries or file associations written into the user's home folder.
# The program's exit status is passed on.
#
# Under load Wine now and then ends a program at its start, before the
# program has run at all, with a status of its own and no output. A run
# that failed without writing anything at all is taken for one of these:
# such a run, and only such a run, is started once more, and once only.
# Every program the tests run here writes before it can fail (a GoogleTest
# program its banner, keyfold-host why it stopped), so a run that failed
# after writing failed as the program did, and its status is passed on at
# once: a fault that fails now and then fails its test. The output is
# judged on its way through; at a terminal (a person, a console test) it
# goes to the terminal as it is, and nothing is started twice.
#
# Under Wine the Linux file system is drive Z:, and the program starts in the
# Z: folder of the current Linux folder, so paths relative to the working
# folder, and Linux absolute paths written with a Z: drive, reach the same
# files as on Linux.
set -u
prefix=$1
shift

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
if [ ! -x "$wine" ] || [ ! -x "$wineserver" ]; then
  wine=$(command -v wine64) && wineserver=$(command -v wineserver) || {
    message="wine64.sh: 64-bit Wine is not installed, so Windows programs cannot run here (scripts/install-deps.sh installs wine and wine64)"
    echo "$message"
    echo "$message" >&2
    exit 127
  }
fi

export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

# Every Wine program needs a wineserver for its prefix, and the first program
# of a new server also starts Wine's service programs. Two things go wrong if
# the test program itself does that: the service programs keep the test's
# output open, so CTest waits for them until they quit, and a server that
# quits with its last program costs a second to start again for each test.
# So the server is started here, kept for 30 seconds after its last program
# (it still quits on its own once the tests are done), and its service
# programs are started by a wineboot run detached from the test's output.
# The lock serialises this between tests that run at the same time; the first
# of them also makes the prefix. Nothing started under the lock may inherit
# it, or the lock would be held as long as Wine's service programs live.
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot --init </dev/null >>"$prefix.log" 2>&1 9>&-
    "$wineserver" --wait 9>&-
  fi
  if "$wineserver" --persistent=30 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" wineboot </dev/null >>"$prefix.log" 2>&1 9>&-
  fi
) 9>"$prefix.lock"

if [ -t 1 ] || [ -t 2 ]; then
  exec "$wine" "$@"
fi

# The program's two streams come through pipes of this relay and go on to
# this script's own. Wine's own programs, which a program with windows
# starts, hold the pipes open after the program has quit, so the relay
# does not wait for their end: once the program has ended, it passes on
# what the program left in them and ends too.
exec perl -e '
  use strict;
  use warnings;
  use POSIX qw(WNOHANG);

  my @command = @ARGV;
  my $child = 0;
  my $ended = 0;
  $SIG{CHLD} = sub { $ended = 1 };
  for my $signal (qw(INT TERM HUP)) {
    $SIG{$signal} = sub {
      kill $signal, $child if $child;
      $SIG{$signal} = "DEFAULT";
      kill $signal, $$;
    };
  }

  sub put {
    my ($to, $bytes) = @_;
    while (length $bytes) {
      my $written = syswrite($to, $bytes);
      return unless defined $written;
      substr($bytes, 0, $written) = "";
    }
  }

  # The status of a run and whether the program wrote anything.
  sub run_passing_output {
    pipe(my $out_read, my $out_write) && pipe(my $err_read, my $err_write)
      or die "wine64.sh: cannot make a pipe: $!
";
    $child = fork() // die "wine64.sh: cannot start $command[0]: $!
";
    if (!$child) {
      open(STDOUT, ">&", $out_write) && open(STDERR, ">&", $err_write) or die "wine64.sh: $!
";
      close $_ for $out_read, $err_read, $out_write, $err_write;
      exec { $command[0] } @command or die "wine64.sh: cannot run $command[0]: $!
";
    }
    close $out_write;
    close $err_write;
    my %from = (fileno($out_read) => [$out_read, \*STDOUT], fileno($err_read) => [$err_read, \*STDERR]);
    my ($status, $wrote) = (undef, 0);
    while (%from) {
      # One wait reaps the program, blocking only once its end was signalled;
      # its status is read from that wait alone, as a second one would find
      # no program and leave -1.
      if (!defined $status && waitpid($child, $ended ? 0 : WNOHANG) == $child) {
        $status = $?;
      }
      my $want = "";
      vec($want, $_, 1) = 1 for keys %from;
      # Until the program ends, the signal of its end cuts the wait short;
      # the tenth of a second covers a signal that came just before it.
      my $ready = select(my $got = $want, undef, undef, defined $status ? 0 : 0.1);
      if ($ready <= 0) {
        last if defined $status && $ready == 0;
        next;
      }
      for my $fd (keys %from) {
        next unless vec($got, $fd, 1);
        my ($pipe, $to) = @{$from{$fd}};
        my $count = sysread($pipe, my $bytes, 65536);
        if (!$count) {
          delete $from{$fd};
          next;
        }
        $wrote = 1;
        put($to, $bytes);
      }
    }
    if (!defined $status) {
      waitpid($child, 0);
      $status = $?;
    }
    $child = 0;
    return ($status & 127 ? 128 + ($status & 127) : $status >> 8, $wrote);
  }

  my ($status, $wrote) = run_passing_output();
  exit $status if $status == 0 || $wrote;
  print STDERR "wine64.sh: Wine ended $command[1] with status $status before it wrote anything;",
    " starting it once more\n";
  $SIG{CHLD} = "DEFAULT";
  exec { $command[0] } @command or die "wine64.sh: cannot run $command[0]: $!\n";
' -- "$wine" "$@"
