# Sourced by the benchmarks: an nginx of our own on 127.0.0.1 that logs every request as
# "STATUS URI" lines, so a run can be counted. Nothing under /etc/nginx is touched.
#
#   nginx_logged_start DOCROOT PORT LOGFILE STATE_DIR   starts it; sets NGINX_LOGGED_PID
#   nginx_logged_stop                                   stops it

nginx_logged_start() {
  local docroot=$1 port=$2 log=$3 state=$4
  mkdir -p "$state/tmp"
  local userline=""
  [[ $(id -u) == 0 ]] && userline="user root root;"
  cat >"$state/nginx.conf" <<CONF
$userline
daemon off;
worker_processes 1;
pid $state/nginx.pid;
error_log $state/error.log warn;
events { worker_connections 4096; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  log_format counted '\$status \$request_uri';
  access_log $log counted;
  log_not_found off;
  sendfile on;
  tcp_nodelay on;
  keepalive_timeout 65;
  keepalive_requests 1000000;
  gzip off;
  client_body_temp_path $state/tmp/body;
  proxy_temp_path $state/tmp/proxy;
  fastcgi_temp_path $state/tmp/fastcgi;
  uwsgi_temp_path $state/tmp/uwsgi;
  scgi_temp_path $state/tmp/scgi;
  server {
    listen 127.0.0.1:$port;
    root $docroot;
    index index.html;
  }
}
CONF
  nginx -p "$state" -e "$state/error.log" -c "$state/nginx.conf" &
  NGINX_LOGGED_PID=$!
  for _ in $(seq 50); do
    curl -s -o /dev/null "http://127.0.0.1:$port/nginx-logged-probe" && break
    sleep 0.1
  done
  # nginx logs a request after answering it: wait for the probe's line, then start afresh.
  for _ in $(seq 50); do
    grep -q nginx-logged-probe "$log" 2>/dev/null && break
    sleep 0.05
  done
  : >"$log"
}

nginx_logged_stop() {
  [[ -n "${NGINX_LOGGED_PID:-}" ]] || return 0
  kill "$NGINX_LOGGED_PID" 2>/dev/null || true
  wait "$NGINX_LOGGED_PID" 2>/dev/null || true
  NGINX_LOGGED_PID=""
}
