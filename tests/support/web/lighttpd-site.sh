#!/usr/bin/env bash
# Starts or stops a real lighttpd on 127.0.0.1 for tests, serving a site folder laid out like the
# shipped one: SITE/htdocs is the document root, SITE/cgi-bin is served as /cgi-bin/ with CGI.
#   lighttpd-site.sh start SITE STATE   -> prints the port; STATE gets lighttpd.conf, pid, port, logs
#   lighttpd-site.sh stop STATE
# Request bodies are streamed to the CGI program as they arrive, so a cut-off upload reaches it.
set -euo pipefail
command="${1:?start or stop}"
case "$command" in
start)
  site="$(cd "${2:?site folder}" && pwd)"
  state="${3:?state folder}"
  mkdir -p "$state/upload"
  state="$(cd "$state" && pwd)"
  for attempt in $(seq 1 20); do
    port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
    cat > "$state/lighttpd.conf" <<CONF
server.modules = ("mod_alias", "mod_cgi", "mod_accesslog")
server.bind = "127.0.0.1"
server.port = $port
server.document-root = "$site/htdocs"
server.upload-dirs = ("$state/upload")
server.errorlog = "$state/error.log"
accesslog.filename = "$state/access.log"
server.pid-file = "$state/pid"
server.stream-request-body = 2
server.max-request-size = 4194304
server.follow-symlink = "enable"
# Every request sees the files as they are now: tests change them between requests.
server.stat-cache-engine = "disable"
index-file.names = ("index.html")
alias.url = ("/cgi-bin/" => "$site/cgi-bin/")
\$HTTP["url"] =~ "^/cgi-bin/" { cgi.assign = ("" => "") }
mimetype.assign = (
  ".html" => "text/html", ".htm" => "text/html", ".js" => "text/javascript",
  ".mjs" => "text/javascript", ".css" => "text/css", ".jpg" => "image/jpeg",
  ".jpeg" => "image/jpeg", ".gif" => "image/gif", ".png" => "image/png",
  ".swf" => "application/x-shockwave-flash", ".flv" => "video/x-flv",
  ".wasm" => "application/wasm", ".json" => "application/json", ".txt" => "text/plain",
  "" => "application/octet-stream")
CONF
    rm -f "$state/pid"
    if lighttpd -f "$state/lighttpd.conf" 2>>"$state/start.log"; then
      for wait in $(seq 1 100); do
        if [ -s "$state/pid" ] && (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
          echo "$port" > "$state/port"
          echo "$port"
          exit 0
        fi
        sleep 0.05
      done
      [ -s "$state/pid" ] && kill "$(cat "$state/pid")" 2>/dev/null || true
    fi
  done
  echo "lighttpd did not start; see $state/start.log and $state/error.log" >&2
  exit 1
  ;;
stop)
  state="${2:?state folder}"
  if [ -s "$state/pid" ]; then
    pid="$(cat "$state/pid")"
    kill "$pid" 2>/dev/null || true
    for wait in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  ;;
*)
  echo "usage: lighttpd-site.sh start SITE STATE | stop STATE" >&2
  exit 2
  ;;
esac
