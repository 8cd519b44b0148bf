#!/usr/bin/env bash
# The in-app browser used as a guitarist uses it, and every start ending
# with status 0 after it: a restart with a song restored, then the
# browser's page shown and closed and Quit 11 s after the page came; the
# page shown, closed and shown again;
# a page whose load fails, each followed by Quit; and the window closed
# while a page still loads, the browser open. The pages come from a web server of the group's own on the loopback
# address.
#
#   browser.sh BUNDLE PROBE   (inside run_with_display.sh)
. "$(dirname "$0")/fixture.sh"

# The web server: /slow is never answered, /fail is closed unanswered, every
# other page is a small one. Each request line goes to its log as it comes.
web_log="$work/web.txt"
web_port="$work/web-port.txt"
perl -MIO::Socket::INET -e '
  my $server = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 16, ReuseAddr => 1)
    or die "no socket: $!";
  my $owner = $$;
  $SIG{CHLD} = "IGNORE";
  open(my $port, ">", "$ARGV[0].new") or die; print $port $server->sockport, "\n"; close $port;
  rename("$ARGV[0].new", $ARGV[0]) or die;
  open(my $log, ">>", $ARGV[1]) or die; $log->autoflush(1);
  while (1) {
    my $client = $server->accept or next;
    if (fork() == 0) {
      my $request = <$client>;
      exit 0 unless defined $request;
      while (my $header = <$client>) { last if $header =~ /^\r?\n$/; }
      print $log $request;
      if ($request =~ m{^GET /slow}) { select(undef, undef, undef, 0.2) while kill(0, $owner); exit 0; }
      exit 0 if $request =~ m{^GET /fail};
      my $body = "<html><body><h1>A page</h1></body></html>";
      print $client "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " . length($body)
        . "\r\nConnection: close\r\n\r\n" . $body;
      exit 0;
    }
    close $client;
  }' "$web_port" "$web_log" 2>"$work/web-errors.txt" &
web_pid=$!
trap '[ -n "$web_pid" ] && kill "$web_pid" 2>/dev/null; e2e_cleanup' EXIT
wait_for 30 "the web server" test -s "$web_port" || fatal "no web server: $(cat "$work/web-errors.txt")"
web="http://127.0.0.1:$(cat "$web_port")"
: >>"$web_log"

asked() {
  grep -c "^GET $1 " "$web_log"
}
asked_more() {
  [ "$(asked "$1")" -gt "$2" ]
}
# The browser's start page for the next start (the program takes it from
# its preferences).
start_page() {
  sed -i '/<DefaultWebsite /d; s|</Preferences>|  <DefaultWebsite URL="'"$web$1"'"/>\n</Preferences>|' "$prefs"
}
# The main window, once the program has shown it.
window=""
main_window() {
  app_do state
  window=$(state xwindow)
  [ -n "$window" ]
}
page_shown() {
  [ "$(mapped_children "$window")" -gt 0 ]
}
no_page() {
  [ "$(mapped_children "$window")" = 0 ]
}
show_browser() {
  local before
  before=$(asked "$1")
  app_do "show=browser"
  wait_for 30 "the browser's page" page_shown
  wait_for 30 "a request for $1" asked_more "$1" "$before" || fatal "the page never asked for $1"
}
hide_browser() {
  app_do "hide=browser"
  wait_for 10 "the browser's page unmapped" no_page || fatal "the page stays on the screen"
}
quits_cleanly() {
  quit_app
  check 1 "$1, Quit ends with status 0" ""
}

song="$work/Song.mp3"
"$probe" guitar 44100 10 "$work/song.f32" || fatal "no song"
sox -q -t raw -r 44100 -e floating-point -b 32 -c 1 "$work/song.f32" "$work/song.wav" || fatal "sox made no song"
lame --quiet --id3v2-only "$work/song.wav" "$song" || fatal "lame made no song"

start_server
use_jack_device
start_page /start
start_app
wait_ports
app_do "key=escape"
app_do "choose=$song"
app_do "command=Open Audio File"
wait_for 60 "the song" song_loaded || fatal "the song did not load: $(state song)"
quits_cleanly "a song opened"

# The steps of a run that once crashed at the quit: after a restart with the
# song restored, the page shown and closed, and Quit some 11 s after the page
# came, about when the thread the web view's libraries start wakes from its
# sleep. The 11 s are the user's pace, the scenario itself: nothing is waited
# for by them. Whether a program that unloads those libraries crashes here
# depends on how that wake falls against its shutdown; that the libraries
# stay and their thread runs to its end is shell.browser.quit's to prove.
start_app
wait_for 60 "the song back" song_loaded || fatal "the song did not come back: $(state song)"
wait_for 30 "the main window" main_window || fatal "no main window"
show_browser /start
page_came=$SECONDS
hide_browser
rest=$((page_came + 11 - SECONDS))
[ "$rest" -le 0 ] || sleep "$rest"
quits_cleanly "after a restart with the song restored, the browser shown and closed, Quit 11 s after the page"

start_app
wait_for 30 "the main window" main_window || fatal "no main window"
show_browser /start
hide_browser
# Shown again, the browser goes to its page again.
show_browser /start
hide_browser
quits_cleanly "the browser shown, closed and shown again"

start_page /fail
start_app
wait_for 30 "the main window" main_window || fatal "no main window"
show_browser /fail
hide_browser
quits_cleanly "a page whose load failed"

# The window closed as a user closes it (Alt+F4 to the window manager),
# the browser open and its page still loading.
start_page /slow
library_file="$data/NORB/Tumbra/Libraries3.xml"
touch -d "2000-01-01" "$prefs" "$library_file"
start_app
wait_for 30 "the main window" main_window || fatal "no main window"
show_browser /slow
type_into "$window" alt+F4
ended() {
  ! kill -0 "$app_pid" 2>/dev/null
}
wait_for 60 "the program's end after its window closed" ended || fatal "Tumbra still runs 60 s after its window closed"
wait "$app_pid"
status=$?
app_pid=""
check "$([ "$status" = 0 ] && echo 1)" "the window closed while the page loads, the program ends with status 0" \
  "status $status"
saved() {
  [ "$1" -nt "$work/song.wav" ]
}
check "$(saved "$prefs" && saved "$library_file" && grep -qF "$(basename "$song")" "$library_file" && echo 1)" \
  "the preferences and the library, with the song, are saved at the end" \
  "$(stat -c "%n %y" "$prefs" "$library_file" 2>&1 | tr '\n' ';')"
finish
